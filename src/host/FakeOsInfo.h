#pragma once

#include "OsInfo.h"

namespace morvanta {

// Test double of the OS information: answers whatever name the test sets.
class FakeOsInfo : public OsInfo {
public:
    explicit FakeOsInfo(QString name = QStringLiteral("linux")) : m_name(std::move(name)) {}

    QString platformName() const override { return m_name; }
    void setPlatformName(const QString &name) { m_name = name; }

private:
    QString m_name;
};

} // namespace morvanta
