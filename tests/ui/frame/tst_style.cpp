// The look of the UI: the OKLCH conversion, the colour roles per theme and
// look, the radii, the Style singleton as QML sees it, and the icon set.

#include "host/CommandRouter.h"
#include "host/FakeColorScheme.h"
#include "host/FakeDialogs.h"
#include "host/FakeOsInfo.h"
#include "host/FakeUrlOpener.h"
#include "host/Platform.h"
#include "host/WindowShell.h"
#include "support/TempStore.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/UnsavedWrites.h"
#include "ui/frame/EngineServices.h"
#include "ui/frame/IconSet.h"
#include "ui/frame/PlatformStyle.h"
#include "ui/frame/StoreClient.h"
#include "ui/frame/StyleColor.h"
#include "ui/frame/ThemeHolder.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>
#include <numbers>

Q_IMPORT_QML_PLUGIN(MorvantaPlugin)

using namespace morvanta;
using morvanta::testing::TempStore;

namespace {

// OKLCH to sRGB by the other published route: Björn Ottosson's matrices
// from OKLab straight to linear sRGB (no detour through XYZ).
Srgb referenceSrgb(double l, double c, double h)
{
    const double a = c * std::cos(h * std::numbers::pi / 180);
    const double b = c * std::sin(h * std::numbers::pi / 180);
    const double l_ = l + 0.3963377774 * a + 0.2158037573 * b;
    const double m_ = l - 0.1055613458 * a - 0.0638541728 * b;
    const double s_ = l - 0.0894841775 * a - 1.2914855480 * b;
    const double L = l_ * l_ * l_, M = m_ * m_ * m_, S = s_ * s_ * s_;
    const double r = 4.0767416621 * L - 3.3077115913 * M + 0.2309699292 * S;
    const double g = -1.2684380046 * L + 2.6097574011 * M - 0.3413193965 * S;
    const double bl = -0.0041960863 * L - 0.7034186147 * M + 1.7076147010 * S;
    auto gamma = [](double x) {
        const double m = std::abs(x);
        return std::copysign(m <= 0.0031308 ? 12.92 * m : 1.055 * std::pow(m, 1 / 2.4) - 0.055, x);
    };
    return {gamma(r), gamma(g), gamma(bl)};
}

// The UI's theme holder over an empty temporary store.
struct ThemeFixture {
    TempStore store;
    CommandRouter commands;
    StoreClient client{commands};
    UnsavedWrites writes{client};
    FakeColorScheme scheme;
    ThemeHolder theme{writes, scheme};
};

// Puts the application font back as it was when the test ends.
struct AppFontGuard {
    QFont saved = QGuiApplication::font();
    ~AppFontGuard() { QGuiApplication::setFont(saved); }
};

QFont fontOfPoints(qreal points)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    return font;
}

QColor colorProperty(const QObject &object, const char *name)
{
    return object.property(name).value<QColor>();
}

// The services a scene that reads Style is given, as the program gives
// them, on a temporary store, for the platform named `os`.
struct StyleServices {
    explicit StyleServices(const QString &osName) : os(osName) {}

    void provide(QQmlEngine &engine)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        provideServices(engine, {&context, &platform, &shell});
    }

    TempStore store;
    CommandRouter commands;
    FakeColorScheme scheme;
    AppContext context{commands, scheme};
    FakeQuestionDialog questions;
    FakeFolderChooser folders;
    FakeUrlOpener urls;
    FakeOsInfo os;
    Platform platform{{questions, folders, urls, os, scheme}};
    WindowShell shell{nullptr};
};

} // namespace

class TestStyle : public QObject {
    Q_OBJECT
private slots:
    void conversionMatchesReference_data();
    void conversionMatchesReference();
    void knownColours_data();
    void knownColours();
    void outOfGamutIsClipped();

    void roles_data();
    void roles();
    void themeAndLookSwitchTheRoles();
    void radii_data();
    void radii();
    void withoutThemeOrPlatform();
    void qmlSingletonFollowsPlatformAndTheme();
    void textScaleOfSystemFont_data();
    void textScaleOfSystemFont();
    void largerSystemFontGrowsTextAndControls();

    void icons_data();
    void icons();
    void unknownIcon();
};

void TestStyle::conversionMatchesReference_data()
{
    QTest::addColumn<double>("l");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("h");

    QTest::newRow("primary") << 0.488 << 0.243 << 264.376;
    QTest::newRow("primary foreground") << 0.97 << 0.014 << 254.604;
    QTest::newRow("foreground") << 0.141 << 0.005 << 285.823;
    QTest::newRow("dark background") << 0.24 << 0.006 << 285.823;
    QTest::newRow("Windows dark background") << 0.22 << 0.0 << 0.0;
    QTest::newRow("destructive") << 0.577 << 0.245 << 27.325;
    QTest::newRow("dark destructive") << 0.704 << 0.191 << 22.216;
    QTest::newRow("grey 50") << 0.99 << 0.002 << 264.0;
    QTest::newRow("dark grey 100") << 0.40 << 0.008 << 264.0;
    QTest::newRow("green") << 0.723 << 0.219 << 149.579;
    QTest::newRow("purple") << 0.627 << 0.265 << 303.9;
    QTest::newRow("amber") << 0.769 << 0.188 << 70.08;
    QTest::newRow("teal") << 0.704 << 0.14 << 182.503;
    QTest::newRow("slate") << 0.554 << 0.046 << 257.417;
    QTest::newRow("very dark") << 0.05 << 0.01 << 120.0;
}

void TestStyle::conversionMatchesReference()
{
    QFETCH(double, l);
    QFETCH(double, c);
    QFETCH(double, h);

    const Srgb ours = oklchToSrgb(l, c, h);
    const Srgb reference = referenceSrgb(l, c, h);
    // The two routes differ only in the rounding of their matrices: far
    // below one step of an 8-bit channel (1/255 ≈ 0.0039).
    const double tolerance = 5e-4;
    QVERIFY2(std::abs(ours.r - reference.r) < tolerance, qPrintable(QString::number(ours.r - reference.r)));
    QVERIFY2(std::abs(ours.g - reference.g) < tolerance, qPrintable(QString::number(ours.g - reference.g)));
    QVERIFY2(std::abs(ours.b - reference.b) < tolerance, qPrintable(QString::number(ours.b - reference.b)));

    // The QColor is the same colour, clipped and rounded to 8-bit channels.
    auto channel = [](double x) { return qRound(std::clamp(x, 0.0, 1.0) * 255); };
    const QColor color = oklch(l, c, h);
    QCOMPARE(color.red(), channel(reference.r));
    QCOMPARE(color.green(), channel(reference.g));
    QCOMPARE(color.blue(), channel(reference.b));
    QCOMPARE(color.alpha(), 255);
}

void TestStyle::knownColours_data()
{
    QTest::addColumn<double>("l");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("h");
    QTest::addColumn<QString>("hex");

    QTest::newRow("white") << 1.0 << 0.0 << 0.0 << "#ffffff";
    QTest::newRow("black") << 0.0 << 0.0 << 0.0 << "#000000";
    QTest::newRow("white, any hue") << 1.0 << 0.0 << 264.0 << "#ffffff";
    // The published sRGB value of this blue.
    QTest::newRow("primary") << 0.488 << 0.243 << 264.376 << "#1447e6";
}

void TestStyle::knownColours()
{
    QFETCH(double, l);
    QFETCH(double, c);
    QFETCH(double, h);
    QFETCH(QString, hex);
    QCOMPARE(oklch(l, c, h).name(), hex);
}

void TestStyle::outOfGamutIsClipped()
{
    // A green far outside sRGB: red and blue below 0 and green above 1
    // before the clip, clamped channel by channel after it.
    const Srgb raw = oklchToSrgb(0.9, 0.35, 145);
    QVERIFY(raw.r < 0);
    QVERIFY(raw.g > 1);
    QVERIFY(raw.b < 0);
    QCOMPARE(oklch(0.9, 0.35, 145), QColor(0, 255, 0));

    // The destructive red lies just outside too (green slightly below 0).
    const Srgb red = oklchToSrgb(0.577, 0.245, 27.325);
    QVERIFY(red.g < 0);
    const QColor clippedRed = oklch(0.577, 0.245, 27.325);
    QCOMPARE(clippedRed.green(), 0);
    QCOMPARE(clippedRed.red(), qRound(red.r * 255));

    // Every chroma-0 value is a neutral grey, and the opacity is kept.
    for (double l : {0.13, 0.22, 0.5, 0.556, 0.708, 0.985}) {
        const Srgb grey = oklchToSrgb(l, 0, 0);
        QVERIFY(std::abs(grey.r - grey.g) < 1e-6 && std::abs(grey.g - grey.b) < 1e-6);
        const QColor color = oklch(l, 0, 0);
        QCOMPARE(color.red(), color.green());
        QCOMPARE(color.green(), color.blue());
    }
    QCOMPARE(oklch(1, 0, 0, 0.12).alpha(), qRound(0.12 * 255));
}

void TestStyle::roles_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QColor>("expected");

    const QString mac = QStringLiteral("macos");
    const QString win = QStringLiteral("windows");
    QTest::newRow("background light") << mac << false << "background" << oklch(1, 0, 0);
    QTest::newRow("background light, Windows") << win << false << "background" << oklch(1, 0, 0);
    QTest::newRow("background dark") << mac << true << "background" << oklch(0.24, 0.006, 285.823);
    QTest::newRow("background dark, Windows") << win << true << "background" << oklch(0.22, 0, 0);
    QTest::newRow("popover dark") << mac << true << "popover" << oklch(0.30, 0.007, 285.885);
    QTest::newRow("popover dark, Windows") << win << true << "popover" << oklch(0.26, 0, 0);
    QTest::newRow("foreground light") << mac << false << "foreground" << oklch(0.141, 0.005, 285.823);
    QTest::newRow("muted foreground dark") << mac << true << "mutedForeground" << oklch(0.705, 0.015, 286.067);
    QTest::newRow("muted foreground dark, Windows") << win << true << "mutedForeground" << oklch(0.65, 0, 0);
    QTest::newRow("accent dark, Windows") << win << true << "accent" << oklch(0.28, 0, 0);
    QTest::newRow("primary dark is primary light") << mac << true << "primary" << oklch(0.488, 0.243, 264.376);
    QTest::newRow("destructive light") << mac << false << "destructive" << oklch(0.577, 0.245, 27.325);
    QTest::newRow("destructive dark, Windows") << win << true << "destructive" << oklch(0.704, 0.191, 22.216);
    QTest::newRow("border light") << mac << false << "border" << oklch(0.92, 0.004, 286.32);
    QTest::newRow("border dark") << mac << true << "border" << oklch(1, 0, 0, 0.1);
    QTest::newRow("border dark, Windows") << win << true << "border" << oklch(1, 0, 0, 0.12);
    QTest::newRow("input dark") << mac << true << "input" << oklch(1, 0, 0, 0.15);
    QTest::newRow("ring dark") << win << true << "ring" << oklch(0.556, 0, 0);
    QTest::newRow("grey 200 light") << mac << false << "grey200" << oklch(0.95, 0.004, 264);
    QTest::newRow("grey 200 light, Windows") << win << false << "grey200" << oklch(0.94, 0, 0);
    QTest::newRow("grey 100 dark is lighter than 200") << mac << true << "grey100" << oklch(0.40, 0.008, 264);
    QTest::newRow("grey 100 dark, Windows") << win << true << "grey100" << oklch(0.38, 0, 0);
    QTest::newRow("grey 300 dark") << mac << true << "grey300" << oklch(0.28, 0.007, 264);
    QTest::newRow("grey 950 dark, Windows") << win << true << "grey950" << oklch(0.95, 0, 0);
    QTest::newRow("grey 50 light, Windows") << win << false << "grey50" << oklch(0.99, 0, 0);
    QTest::newRow("red 600 in any theme") << win << true << "red600" << oklch(0.577, 0.245, 27.325);
    QTest::newRow("amber 600") << mac << false << "amber600" << oklch(0.666, 0.179, 58.318);
    QTest::newRow("indigo") << mac << true << "indigo" << oklch(0.585, 0.233, 277.117);
}

void TestStyle::roles()
{
    QFETCH(QString, platform);
    QFETCH(bool, dark);
    QFETCH(QString, property);
    QFETCH(QColor, expected);

    ThemeFixture f;
    f.theme.setTheme(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    PlatformStyle style(&f.theme, platform);
    QCOMPARE(style.dark(), dark);
    QCOMPARE(style.windowsLook(), platform == QLatin1String("windows"));
    QCOMPARE(colorProperty(style, property.toLatin1()), expected);
}

void TestStyle::themeAndLookSwitchTheRoles()
{
    ThemeFixture f;
    f.theme.setTheme(QStringLiteral("system"));
    PlatformStyle style(&f.theme, QStringLiteral("linux"));
    QSignalSpy changed(&style, &PlatformStyle::changed);
    QCOMPARE(style.background(), oklch(1, 0, 0));
    QCOMPARE(style.grey300(), oklch(0.90, 0.005, 264));

    // The system turns dark while the theme is "system".
    f.scheme.setPrefersDark(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(style.dark());
    QCOMPARE(style.background(), oklch(0.24, 0.006, 285.823));
    QCOMPARE(style.grey300(), oklch(0.28, 0.007, 264));

    // The Windows look, still dark.
    style.setPlatform(QStringLiteral("windows"));
    QCOMPARE(changed.count(), 2);
    QVERIFY(style.windowsLook());
    QCOMPARE(style.background(), oklch(0.22, 0, 0));
    QCOMPARE(style.grey300(), oklch(0.26, 0, 0));
    style.setPlatform(QStringLiteral("windows"));
    QCOMPARE(changed.count(), 2);

    // An explicit light theme, then back to the default look.
    f.theme.setTheme(QStringLiteral("light"));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(style.background(), oklch(1, 0, 0));
    QCOMPARE(style.grey300(), oklch(0.88, 0, 0));
    style.setPlatform(QString());
    QCOMPARE(changed.count(), 4);
    QCOMPARE(style.platform(), QStringLiteral("macos"));
    QCOMPARE(style.grey300(), oklch(0.90, 0.005, 264));
}

void TestStyle::radii_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QList<qreal>>("radii"); // sm, md, lg, xl, plain

    QTest::newRow("default look") << "macos" << QList<qreal>{16, 18, 20, 28, 4};
    QTest::newRow("linux takes the default look") << "linux" << QList<qreal>{16, 18, 20, 28, 4};
    QTest::newRow("Windows look") << "windows" << QList<qreal>{2, 4, 6, 14, 4};
}

void TestStyle::radii()
{
    QFETCH(QString, platform);
    QFETCH(QList<qreal>, radii);

    PlatformStyle style(nullptr, platform);
    const QList<qreal> actual{style.property("radiusSm").toReal(), style.property("radiusMd").toReal(),
                              style.property("radiusLg").toReal(), style.property("radiusXl").toReal(),
                              style.property("radiusPlain").toReal()};
    QCOMPARE(actual, radii);
    QCOMPARE(PlatformStyle::pillRadius(22), 11.0);
}

void TestStyle::withoutThemeOrPlatform()
{
    PlatformStyle style(nullptr);
    QCOMPARE(style.platform(), QStringLiteral("macos"));
    QVERIFY(!style.windowsLook());
    QVERIFY(!style.dark());
    QCOMPARE(style.background(), oklch(1, 0, 0));

    QColor half = PlatformStyle::alpha(oklch(1, 0, 0, 0.5), 0.5);
    QCOMPARE(half.alpha(), qRound(0.25 * 255));
    QCOMPARE(half.rgb(), oklch(1, 0, 0).rgb());
}

void TestStyle::qmlSingletonFollowsPlatformAndTheme()
{
    StyleServices services(QStringLiteral("windows"));
    QQmlEngine engine;
    services.provide(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Morvanta\n"
                      "QtObject { property bool windows: Style.windowsLook; property color background: Style.background;"
                      "  property color border: Style.alpha(Style.border, 0.5) }",
                      QUrl(QStringLiteral("style.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("windows").toBool(), true);
    QCOMPARE(colorProperty(*object, "background"), oklch(1, 0, 0));

    services.context.theme().setTheme(QStringLiteral("dark"));
    QCOMPARE(colorProperty(*object, "background"), oklch(0.22, 0, 0));
    const QColor halfBorder = colorProperty(*object, "border");
    QCOMPARE(halfBorder.rgb() & 0xffffff, 0xffffffu);
    QVERIFY(std::abs(halfBorder.alpha() - oklch(1, 0, 0, 0.12).alpha() / 2.0) <= 0.5);

    // An engine without platform services has the default look.
    QQmlEngine bare;
    bare.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent plain(&bare);
    plain.setData("import QtQml\nimport Morvanta\nQtObject { property string platform: Style.platform }",
                  QUrl(QStringLiteral("plain.qml")));
    std::unique_ptr<QObject> plainObject(plain.create());
    QVERIFY2(plainObject, qPrintable(plain.errorString()));
    QCOMPARE(plainObject->property("platform").toString(), QStringLiteral("macos"));
}

void TestStyle::textScaleOfSystemFont_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<qreal>("scale");

    QTest::newRow("the usual 9 pt") << fontOfPoints(9) << 1.0;
    QTest::newRow("one and a half times") << fontOfPoints(13.5) << 1.5;
    QTest::newRow("twice") << fontOfPoints(18) << 2.0;
    QTest::newRow("smaller keeps the design") << fontOfPoints(7) << 1.0;
    QFont pixels = QGuiApplication::font();
    pixels.setPixelSize(18); // 13.5 pt at 96 dots per inch
    QTest::newRow("given in pixels") << pixels << 1.5;
}

void TestStyle::textScaleOfSystemFont()
{
    QFETCH(QFont, font);
    QFETCH(qreal, scale);
    QCOMPARE(PlatformStyle::textScaleFor(font), scale);
}

// The text tokens and a button as QML sees them: the design's sizes at the
// platform's own default font, larger ones when the system font is larger,
// whether it is set before the scene is made or while it is shown.
void TestStyle::largerSystemFontGrowsTextAndControls()
{
    AppFontGuard restore;
    QCOMPARE(QGuiApplication::font().pointSizeF(), PlatformStyle::usualFontPointSize());

    StyleServices services(QStringLiteral("linux"));

    const QByteArray scene = "import QtQuick\nimport Morvanta\n"
                             "Item {\n"
                             "  property var fonts: [Style.fontXs, Style.fontNote, Style.fontSm, Style.fontBase,\n"
                             "                       Style.fontLg, Style.fontXl, Style.font2xl, Style.font3xl]\n"
                             "  property alias buttonHeight: button.implicitHeight\n"
                             "  property alias smallHeight: small.implicitHeight\n"
                             "  property real captionHeight: button.contentItem.implicitHeight\n"
                             "  property real fieldHeight: field.implicitHeight\n"
                             "  Button { id: button; text: \"Add day\" }\n"
                             "  Button { id: small; text: \"Add\"; size: \"xs\" }\n"
                             "  TextField { id: field; text: \"Sprint planning\" }\n"
                             "}\n";
    auto make = [&](QQmlEngine &engine) {
        services.provide(engine);
        QQmlComponent component(&engine);
        component.setData(scene, QUrl(QStringLiteral("scale.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning("%s", qPrintable(component.errorString()));
        return object;
    };
    auto fonts = [](const QObject &object) {
        QList<int> out;
        for (const QVariant &size : object.property("fonts").toList())
            out << size.toInt();
        return out;
    };
    const QList<int> design{12, 13, 14, 16, 18, 20, 24, 30};

    {
        QQmlEngine engine;
        const auto object = make(engine);
        QVERIFY(object);
        QCOMPARE(fonts(*object), design);
        QCOMPARE(object->property("buttonHeight").toReal(), 36.0);
        QCOMPARE(object->property("smallHeight").toReal(), 24.0);
        QCOMPARE(object->property("fieldHeight").toReal(), 36.0);

        // The desktop's font grows while the scene is shown.
        QGuiApplication::setFont(fontOfPoints(13.5));
        QCOMPARE(fonts(*object), (QList<int>{18, 20, 21, 24, 27, 30, 36, 45}));
        QCOMPARE(object->property("buttonHeight").toReal(), 54.0);
        QCOMPARE(object->property("fieldHeight").toReal(), 54.0);
        QVERIFY(object->property("captionHeight").toReal() < object->property("buttonHeight").toReal());

        QGuiApplication::setFont(fontOfPoints(9));
        QCOMPARE(fonts(*object), design);
        QCOMPARE(object->property("buttonHeight").toReal(), 36.0);
    }

    // A larger font already set when the scene is made.
    QGuiApplication::setFont(fontOfPoints(18));
    QQmlEngine engine;
    const auto object = make(engine);
    QVERIFY(object);
    QCOMPARE(fonts(*object), (QList<int>{24, 26, 28, 32, 36, 40, 48, 60}));
    QCOMPARE(object->property("buttonHeight").toReal(), 72.0);
    QCOMPARE(object->property("smallHeight").toReal(), 48.0);
    QVERIFY(object->property("captionHeight").toReal() < object->property("smallHeight").toReal());
}

void TestStyle::icons_data()
{
    QTest::addColumn<QString>("name");
    // Every icon the screens name.
    for (const char *name :
         {"calendar", "history", "chart", "tags", "settings", "minimize", "maximize", "restore", "close", "x",
          "folder-open", "lightbulb", "sun", "moon", "monitor", "check", "plus", "pencil", "trash", "grip",
          "grip-vertical", "building", "home", "refresh", "import", "chevron-left", "chevron-right", "chevron-down",
          "chevron-up", "arrow-left", "arrow-right", "tag", "ticket", "epic", "list-checks", "construction", "alert",
          "help", "notes", "search"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestStyle::icons()
{
    QFETCH(QString, name);
    QVERIFY(iconNames().contains(name));

    const QColor color = oklch(0.627, 0.265, 303.9);
    const QByteArray svg = iconSvg(name, color);
    QVERIFY(!svg.isEmpty());
    QSvgRenderer renderer;
    QVERIFY(renderer.load(svg));
    QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 24, 24));

    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, 48, 48));
    }
    // The drawing covers a fair part of the square, in the given colour
    // only, and keeps clear of the outermost pixel all round.
    int solid = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255) {
                ++solid;
                QCOMPARE(QColor(pixel).name(), color.name());
            }
            if (x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1)
                QVERIFY2(qAlpha(pixel) == 0, qPrintable(QStringLiteral("ink at the edge: %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY2(solid >= 40, qPrintable(QString::number(solid)));
}

void TestStyle::unknownIcon()
{
    QVERIFY(!hasIcon(QStringLiteral("no-such-icon")));
    QVERIFY(iconSvg(QStringLiteral("no-such-icon"), Qt::black).isEmpty());
    QVERIFY(iconSvg(QString(), Qt::black).isEmpty());
}

QTEST_MAIN(TestStyle)
#include "tst_style.moc"
