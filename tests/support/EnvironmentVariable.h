#pragma once

// Sets one environment variable for the lifetime of the object, and puts
// back what it was (or unsets it) after.
//
//   EnvironmentVariable zone("TZ", "Europe/Berlin");

#include <QByteArray>
#include <QtGlobal>

namespace morvanta::testing {

class EnvironmentVariable {
public:
    EnvironmentVariable(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace morvanta::testing
