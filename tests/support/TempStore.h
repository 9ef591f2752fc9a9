#pragma once

// A private settings folder, state folder and database folder for one test:
// points XDG_CONFIG_HOME and XDG_STATE_HOME at a temporary folder for the
// lifetime of the object.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace morvanta::testing {

class TempStore {
public:
    TempStore()
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
        m_oldState = qgetenv("XDG_STATE_HOME");
        m_hadState = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", m_root.filePath("state").toUtf8());
    }
    ~TempStore()
    {
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
        if (m_hadState)
            qputenv("XDG_STATE_HOME", m_oldState);
        else
            qunsetenv("XDG_STATE_HOME");
    }
    TempStore(const TempStore &) = delete;
    TempStore &operator=(const TempStore &) = delete;

    std::filesystem::path root() const { return m_root.path().toStdString(); }
    std::filesystem::path configDir() const { return root() / "config" / "morvanta"; }
    std::filesystem::path settingsFile() const { return configDir() / "settings.json"; }
    std::filesystem::path database() const { return root() / "db"; }
    std::filesystem::path stateDir() const { return root() / "state" / "morvanta"; }

    // Writes a settings file by hand. The file is replaced whole (written
    // beside it, then renamed over it): the program's store may read it at
    // any moment on its own thread, and must never find it truncated and
    // half written.
    void writeSettings(const std::string &text) const
    {
        std::filesystem::create_directories(configDir());
        const std::filesystem::path next = configDir() / "settings.json.next";
        writeFile(next, text);
        std::filesystem::rename(next, settingsFile());
    }
    // A settings file naming `database()`, made as the setup wizard makes it;
    // or naming `folder`, which is left as it is (it may not exist).
    void configure() const
    {
        std::filesystem::create_directories(database());
        configureFolder(database());
    }
    void configureFolder(const std::filesystem::path &folder) const
    {
        writeSettings("{\"database\": {\"url\": \"" + folder.string() + "\"}}");
    }

    static void writeFile(const std::filesystem::path &path, const std::string &bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        QFile f(QString::fromStdString(path.string()));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static std::string readFile(const std::filesystem::path &path)
    {
        QFile f(QString::fromStdString(path.string()));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll().toStdString();
    }

    // Every entry under the temporary root, as relative paths, sorted.
    QStringList allEntries() const
    {
        QStringList out;
        for (const auto &e : std::filesystem::recursive_directory_iterator(root()))
            out << QString::fromStdString(std::filesystem::relative(e.path(), root()).string());
        out.sort();
        return out;
    }

private:
    QTemporaryDir m_root;
    QByteArray m_oldConfig;
    bool m_hadConfig = false;
    QByteArray m_oldState;
    bool m_hadState = false;
};

} // namespace morvanta::testing
