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
    // What the browser is handed, fully percent-encoded; empty when the
    // address is refused.
    QTest::addColumn<QByteArray>("handedOver");

    QTest::newRow("http") << "http://example.com" << QByteArray("http://example.com");
    QTest::newRow("https with path, query, fragment") << "https://example.com/a/b?c=d#e"
                                                      << QByteArray("https://example.com/a/b?c=d#e");
    QTest::newRow("upper-case scheme") << "HTTPS://EXAMPLE.COM/Path" << QByteArray("https://example.com/Path");
    QTest::newRow("upper-case scheme, lower-case host") << "HTTPS://example.com/x" << QByteArray("https://example.com/x");
    QTest::newRow("mixed-case scheme") << "hTTp://example.com" << QByteArray("http://example.com");
    QTest::newRow("https with port and user") << "https://me@example.com:8443/"
                                              << QByteArray("https://me@example.com:8443/");

    // Ticket links are built verbatim (base + ticket), so they may hold
    // what a strict reading of RFC 3986 refuses; a browser's address bar
    // takes them and so does the opener, percent-encoding them.
    QTest::newRow("ticket with a space") << "https://jira.example/browse/ABC 12"
                                         << QByteArray("https://jira.example/browse/ABC%2012");
    QTest::newRow("space in query and fragment") << "https://x.example/s?q=a b#c d"
                                                 << QByteArray("https://x.example/s?q=a%20b#c%20d");
    QTest::newRow("lone % at the end") << "https://x.example/100%" << QByteArray("https://x.example/100%25");
    QTest::newRow("% with one hex digit") << "https://x.example/a%4" << QByteArray("https://x.example/a%254");
    QTest::newRow("% with non-hex digits") << "https://x.example/a%zz" << QByteArray("https://x.example/a%25zz");
    QTest::newRow("valid escapes stay") << "https://x.example/a%2Fb%20c" << QByteArray("https://x.example/a%2Fb%20c");
    QTest::newRow("double quote") << "https://x.example/a\"b" << QByteArray("https://x.example/a%22b");
    QTest::newRow("less than") << "https://x.example/a<b" << QByteArray("https://x.example/a%3Cb");
    QTest::newRow("greater than") << "https://x.example/a>b" << QByteArray("https://x.example/a%3Eb");
    QTest::newRow("backslash") << "https://x.example/a\\b" << QByteArray("https://x.example/a%5Cb");
    QTest::newRow("caret") << "https://x.example/a^b" << QByteArray("https://x.example/a%5Eb");
    QTest::newRow("backtick") << "https://x.example/a`b" << QByteArray("https://x.example/a%60b");
    QTest::newRow("opening brace") << "https://x.example/a{b" << QByteArray("https://x.example/a%7Bb");
    QTest::newRow("vertical bar") << "https://x.example/a|b" << QByteArray("https://x.example/a%7Cb");
    QTest::newRow("closing brace") << "https://x.example/a}b" << QByteArray("https://x.example/a%7Db");
    QTest::newRow("all of them in a ticket") << "http://t.example/browse/A 1%\"<>\\^`{|}"
                                             << QByteArray("http://t.example/browse/A%201%25%22%3C%3E%5C%5E%60%7B%7C%7D");
    QTest::newRow("non-ASCII ticket") << QString::fromUtf8("https://t.example/b/Zo\u00eb 1")
                                      << QByteArray("https://t.example/b/Zo%C3%AB%201");

    const QByteArray refused;
    QTest::newRow("mailto") << "mailto:someone@example.com" << refused;
    QTest::newRow("tel") << "tel:+15551234567" << refused;
    QTest::newRow("file") << "file:///etc/passwd" << refused;
    QTest::newRow("javascript") << "javascript:alert(1)" << refused;
    QTest::newRow("javascript with a space") << "javascript:alert(1) " << refused;
    QTest::newRow("upper-case javascript") << "JAVASCRIPT:alert(1)" << refused;
    QTest::newRow("ftp") << "ftp://example.com/file" << refused;
    QTest::newRow("ftp with a space") << "ftp://example.com/a b" << refused;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << refused;
    QTest::newRow("relative path") << "docs/page.html" << refused;
    QTest::newRow("relative path with a space") << "docs/a b.html" << refused;
    QTest::newRow("host without scheme") << "example.com" << refused;
    QTest::newRow("protocol-relative") << "//example.com/page" << refused;
    QTest::newRow("empty") << "" << refused;
    // No host, nothing a browser could open: refused with the same text.
    QTest::newRow("https: without host") << "https:" << refused;
    QTest::newRow("http:// without host") << "http://" << refused;
    QTest::newRow("https:/// with path, no host") << "https:///path" << refused;
    QTest::newRow("https with path only") << "https:/just/a/path" << refused;
    QTest::newRow("space in the host") << "https://exa mple.com/" << refused;
    QTest::newRow("port out of range") << "https://example.com:99999/" << refused;
    QTest::newRow("scheme look-alike") << "https-evil://example.com" << refused;
}

void TestUrlRule::rule()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, handedOver);
    const bool allowed = !handedOver.isEmpty();
    const QString expectedError = allowed ? QString() : notAllowed;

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
    if (allowed) {
        QCOMPARE(urls.opened().constFirst().toEncoded(), handedOver);
        QCOMPARE(urls.opened().constFirst().toString(QUrl::FullyEncoded).toUtf8(), handedOver);
    }

    // The rule itself and the real opener (refusals only), on the address
    // as the QML path reads it.
    const QUrl url = urls.requested().constFirst();
    QCOMPARE(checkOpenableUrl(url), expectedError);
    if (!allowed) {
        DesktopUrlOpener real;
        QCOMPARE(real.open(url), notAllowed);
    }
}

QTEST_MAIN(TestUrlRule)
#include "tst_urlrule.moc"
