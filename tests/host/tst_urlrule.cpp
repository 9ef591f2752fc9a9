// The rule for addresses handed to the system browser, through every path
// that applies it: the rule itself, Platform.openUrl (the QML entry, which
// takes text), the test double and the real opener (refusals only, so no
// browser is ever started).

#include "host/DesktopUrlOpener.h"
#include "host/FakeColorScheme.h"
#include "host/FakeDialogs.h"
#include "host/FakeOsInfo.h"
#include "host/FakeUrlOpener.h"
#include "host/Platform.h"

#include <QtTest>

using namespace morvanta;

namespace {
const QString notAllowed = QStringLiteral("URL not allowed: only http and https addresses can be opened");
}

class TestUrlRule : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
};

void TestUrlRule::rule_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("http") << "http://example.com" << true;
    QTest::newRow("https with path, query, fragment") << "https://example.com/a/b?c=d#e" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://EXAMPLE.COM/Path" << true;
    QTest::newRow("mixed-case scheme") << "hTTp://example.com" << true;
    QTest::newRow("https with port and user") << "https://me@example.com:8443/" << true;

    QTest::newRow("mailto") << "mailto:someone@example.com" << false;
    QTest::newRow("tel") << "tel:+15551234567" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.com/file" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    QTest::newRow("relative path") << "docs/page.html" << false;
    QTest::newRow("host without scheme") << "example.com" << false;
    QTest::newRow("protocol-relative") << "//example.com/page" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("https: without host") << "https:" << false;
    QTest::newRow("http:// without host") << "http://" << false;
    QTest::newRow("https with path only") << "https:/just/a/path" << false;
    QTest::newRow("scheme look-alike") << "https-evil://example.com" << false;
}

void TestUrlRule::rule()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    const QString expectedError = allowed ? QString() : notAllowed;

    QCOMPARE(checkOpenableUrl(QUrl(address)), expectedError);

    // The path QML takes: text in, error text (or "") out, double behind.
    FakeQuestionDialog questions;
    FakeFolderChooser folders;
    FakeUrlOpener urls;
    FakeOsInfo os;
    FakeColorScheme scheme;
    Platform platform({questions, folders, urls, os, scheme});
    QCOMPARE(platform.openUrl(address), expectedError);
    QCOMPARE(urls.requested().size(), 1);
    QCOMPARE(urls.opened().size(), allowed ? 1 : 0);

    if (!allowed) {
        DesktopUrlOpener real;
        QCOMPARE(real.open(QUrl(address)), notAllowed);
    }
}

QTEST_MAIN(TestUrlRule)
#include "tst_urlrule.moc"
