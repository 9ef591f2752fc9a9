/*
 * Gathers facts about the platform, environment and device nodes, derives a renderer from them,
 * and hands Qt Quick the software one if that is the outcome. The decision itself depends only on
 * the facts passed in, so it can be exercised without touching the machine.
 */
#include "RendererChoice.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>

#include <unistd.h>

namespace morvanta {

Renderer chooseRenderer(const RendererFacts &facts)
{
    const bool desktop = facts.platform == QLatin1String("xcb") || facts.platform.startsWith(QLatin1String("wayland"));
    if (!desktop || facts.explicitChoice)
        return Renderer::Default;
    if (facts.softwareGlForced || !facts.graphicsDevice)
        return Renderer::Software;
    return Renderer::Default;
}

bool hasGraphicsDevice(const QStringList &deviceFolders)
{
    // Anchored at both ends, so nvidia0 matches while nvidiactl does not.
    static const QRegularExpression deviceName(QStringLiteral("^(card[0-9]+|renderD[0-9]+|nvidia[0-9]+)$"));
    for (const QString &folder : deviceFolders) {
        const QDir dir(folder);
        // Device nodes are listed by QDir only with the System filter; Files alone would leave
        // them out.
        const QStringList entries = dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (!deviceName.match(entry).hasMatch())
                continue;
            const QByteArray path = QFile::encodeName(dir.filePath(entry));
            if (::access(path.constData(), R_OK | W_OK) == 0)
                return true;
        }
    }
    return false;
}

namespace {

bool envSet(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

// Trimmed and compared in lower case: " No " counts as false, "1" as true, and an unset variable
// as false.
bool envTrue(const char *name)
{
    const QByteArray value = qgetenv(name).trimmed().toLower();
    return !value.isEmpty() && value != "0" && value != "false" && value != "no";
}

} // namespace

RendererFacts currentRendererFacts()
{
    RendererFacts facts;
    facts.platform = QGuiApplication::platformName();
    facts.explicitChoice = envSet("QT_QUICK_BACKEND") || envSet("QSG_RHI_BACKEND");
    facts.softwareGlForced = envTrue("LIBGL_ALWAYS_SOFTWARE");
    // Only looked for when it can change the choice.
    if (!facts.explicitChoice && !facts.softwareGlForced)
        facts.graphicsDevice = hasGraphicsDevice();
    return facts;
}

Renderer applyRendererChoice()
{
    const Renderer chosen = chooseRenderer(currentRendererFacts());
    // The default is left unset, so Qt's own selection, including its environment variables, stays
    // in effect.
    if (chosen == Renderer::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return chosen;
}

} // namespace morvanta
