#pragma once

// QCOMPARE cannot take nlohmann::json (its implicit conversions confuse
// QTest's overloads); this compares the values and shows both on failure.

#include <QTest>

#include <nlohmann/json.hpp>

#define QCOMPARE_JSON(actual, expected)                                                                        \
    do {                                                                                                       \
        const nlohmann::json qcj_a = (actual);                                                                 \
        const nlohmann::json qcj_e = (expected);                                                               \
        if (!(qcj_a == qcj_e)) {                                                                               \
            const std::string qcj_msg = "JSON differs\n   Actual: " + qcj_a.dump() + "\n Expected: " + qcj_e.dump(); \
            QFAIL(qcj_msg.c_str());                                                                            \
        }                                                                                                      \
    } while (false)
