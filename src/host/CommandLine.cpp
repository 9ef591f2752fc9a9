#include "CommandLine.h"

#include <QCommandLineParser>

#include <tuple>

namespace morvanta {

namespace {

const char usage[] = "Usage: morvanta [options]\n"
                     "       morvanta --export csv|ics [--from YYYY-MM-DD] [--to YYYY-MM-DD] FILE\n"
                     "       morvanta --report [--month YYYY-MM | --quarter YYYY-Qn | --year YYYY] [--json]\n"
                     "       morvanta --today office|remote\n"
                     "       morvanta --open\n";

const char help[] =
    "Morvanta: a day planner and office-attendance tracker.\n"
    "\n"
    "Without options, opens the window; when Morvanta already runs, shows and\n"
    "raises its window instead.\n"
    "\n"
    "Options:\n"
    "  -h, --help           Show this help and exit.\n"
    "  -v, --version        Show the version and exit.\n"
    "  --background         Start with the window hidden when the program keeps\n"
    "                       running with its window closed (a start at login).\n"
    "  --export FORMAT      Write the days to FILE without opening a window:\n"
    "                       csv (a spreadsheet table) or ics (an iCalendar\n"
    "                       file with one all-day event per day).\n"
    "  --from YYYY-MM-DD    Export the days from this date on.\n"
    "  --to YYYY-MM-DD      Export the days up to this date.\n"
    "  --report             Print the office figures of a period without opening\n"
    "                       a window, counted by the attendance policy: the\n"
    "                       current month unless one of these is given:\n"
    "  --month YYYY-MM      a month,\n"
    "  --quarter YYYY-Qn    a quarter (n from 1 to 4),\n"
    "  --year YYYY          a year.\n"
    "  --json               Print the report as one JSON object (recordedDays,\n"
    "                       officeDays, officeWeekdays, monthDays, monthWeekdays,\n"
    "                       targetDays, daysDue, targetWeekdays, weekdaysDue,\n"
    "                       holidays, workingDays, basis and, with a weekly\n"
    "                       target, weeksMet, weeks, weekDue).\n"
    "  --today PLACE        Record today as spent in the office (office) or\n"
    "                       remotely (remote): by the Morvanta that runs, else\n"
    "                       in today's record without opening a window.\n"
    "  --open               Open the window, or show and raise the one of the\n"
    "                       Morvanta that runs.\n"
    "\n"
    "FILE is replaced; '-' writes to standard output. The days are read from\n"
    "the database folder named in $XDG_CONFIG_HOME/morvanta/settings.json\n"
    "(~/.config/morvanta/settings.json when XDG_CONFIG_HOME is not set).\n"
    "\n"
    "Exit status: 0 on success, 1 when the export or --today fails, 2 on a\n"
    "usage error or when the report cannot be made (no settings, no database\n"
    "folder).\n";

CommandLine usageError(const QString &message)
{
    CommandLine out;
    out.action = CommandLine::Action::UsageError;
    out.text = QStringLiteral("morvanta: %1\n%2Try 'morvanta --help' for more information.\n")
                   .arg(message, QString::fromLatin1(usage));
    return out;
}

// A date given as YYYY-MM-DD naming a real calendar day.
QDate dateArgument(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() && date.toString(QStringLiteral("yyyy-MM-dd")) == text ? date : QDate();
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments, const QString &version)
{
    QCommandLineParser parser;
    // "-platform xcb" as Qt writes its own options; "-h" and "-v" still work.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption exportOption(QStringLiteral("export"), QString(), QStringLiteral("format"));
    const QCommandLineOption fromOption(QStringLiteral("from"), QString(), QStringLiteral("date"));
    const QCommandLineOption toOption(QStringLiteral("to"), QString(), QStringLiteral("date"));
    const QCommandLineOption reportOption(QStringLiteral("report"), QString());
    const QCommandLineOption monthOption(QStringLiteral("month"), QString(), QStringLiteral("month"));
    const QCommandLineOption quarterOption(QStringLiteral("quarter"), QString(), QStringLiteral("quarter"));
    const QCommandLineOption yearOption(QStringLiteral("year"), QString(), QStringLiteral("year"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QString());
    const QCommandLineOption todayOption(QStringLiteral("today"), QString(), QStringLiteral("place"));
    const QCommandLineOption openOption(QStringLiteral("open"), QString());
    const QCommandLineOption backgroundOption(QStringLiteral("background"), QString());
    parser.addOptions({helpOption, versionOption, exportOption, fromOption, toOption, reportOption, monthOption,
                       quarterOption, yearOption, jsonOption, todayOption, openOption, backgroundOption});
    // Qt's options for the window, which QApplication takes out itself.
    for (const char *qtOption : {"platform", "display", "style"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(qtOption), QString(), QStringLiteral("value")));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());

    CommandLine out;
    if (parser.isSet(helpOption)) {
        out.action = Action::Help;
        out.text = QString::fromLatin1(usage) + QLatin1Char('\n') + QString::fromLatin1(help);
        return out;
    }
    if (parser.isSet(versionOption)) {
        out.action = Action::Version;
        out.text = QStringLiteral("morvanta %1\n").arg(version);
        return out;
    }

    const QStringList positional = parser.positionalArguments();
    // --today and --open stand alone.
    for (const auto *alone : {&todayOption, &openOption}) {
        if (!parser.isSet(*alone))
            continue;
        for (const auto *other : {&exportOption, &fromOption, &toOption, &reportOption, &monthOption, &quarterOption,
                                  &yearOption, &jsonOption, &todayOption, &openOption}) {
            if (other != alone && parser.isSet(*other))
                return usageError(QStringLiteral("--%1 cannot be combined with --%2.")
                                      .arg(alone->names().first(), other->names().first()));
        }
        if (!positional.isEmpty())
            return usageError(QStringLiteral("Unexpected argument '%1'.").arg(positional.first()));
    }
    if (parser.isSet(openOption))
        return out;
    if (parser.isSet(todayOption)) {
        const QString place = parser.value(todayOption);
        if (place != QLatin1String("office") && place != QLatin1String("remote"))
            return usageError(QStringLiteral("--today takes office or remote, not '%1'.").arg(place));
        out.action = Action::Today;
        out.inOffice = place == QLatin1String("office");
        return out;
    }
    const bool periodGiven = parser.isSet(monthOption) || parser.isSet(quarterOption) || parser.isSet(yearOption);
    if (parser.isSet(reportOption)) {
        if (parser.isSet(exportOption))
            return usageError(QStringLiteral("--report and --export cannot be combined."));
        if (parser.isSet(fromOption) || parser.isSet(toOption))
            return usageError(QStringLiteral("--from and --to go with --export; --report takes --month, --quarter "
                                             "or --year."));
        const int periods = int(parser.isSet(monthOption)) + int(parser.isSet(quarterOption)) +
                            int(parser.isSet(yearOption));
        if (periods > 1)
            return usageError(QStringLiteral("Give one of --month, --quarter and --year."));
        for (const auto &[option, read, form] :
             {std::tuple{&monthOption, &ReportPeriod::parseMonth, "YYYY-MM"},
              std::tuple{&quarterOption, &ReportPeriod::parseQuarter, "YYYY-Qn (n from 1 to 4)"},
              std::tuple{&yearOption, &ReportPeriod::parseYear, "YYYY"}}) {
            if (!parser.isSet(*option))
                continue;
            // The last of a repeated option counts, as with the others.
            const QString text = parser.value(*option);
            out.period = read(text);
            if (!out.period)
                return usageError(QStringLiteral("--%1 needs a period as %2, not '%3'.")
                                      .arg(option->names().first(), QLatin1String(form), text));
        }
        if (!positional.isEmpty())
            return usageError(QStringLiteral("Unexpected argument '%1'.").arg(positional.first()));
        out.action = Action::Report;
        out.json = parser.isSet(jsonOption);
        return out;
    }
    if (periodGiven || parser.isSet(jsonOption))
        return usageError(QStringLiteral("--month, --quarter, --year and --json go with --report."));
    if (!parser.isSet(exportOption)) {
        if (parser.isSet(fromOption) || parser.isSet(toOption))
            return usageError(QStringLiteral("--from and --to go with --export."));
        if (!positional.isEmpty())
            return usageError(QStringLiteral("Unexpected argument '%1'.").arg(positional.first()));
        out.background = parser.isSet(backgroundOption);
        return out;
    }

    out.action = Action::Export;
    out.format = parser.value(exportOption);
    if (out.format != QLatin1String("csv") && out.format != QLatin1String("ics"))
        return usageError(QStringLiteral("Unknown export format '%1': use csv or ics.").arg(out.format));
    for (auto [option, date] : {std::pair{&fromOption, &out.from}, std::pair{&toOption, &out.to}}) {
        if (!parser.isSet(*option))
            continue;
        const QString text = parser.value(*option);
        *date = dateArgument(text);
        if (!date->isValid())
            return usageError(QStringLiteral("--%1 needs a date as YYYY-MM-DD, not '%2'.").arg(option->names().first(), text));
    }
    if (out.from.isValid() && out.to.isValid() && out.from > out.to)
        return usageError(QStringLiteral("--from %1 is after --to %2.")
                              .arg(parser.value(fromOption), parser.value(toOption)));
    if (positional.isEmpty())
        return usageError(QStringLiteral("--export needs a FILE to write ('-' for standard output)."));
    if (positional.size() > 1)
        return usageError(QStringLiteral("Unexpected argument '%1'.").arg(positional.at(1)));
    out.file = positional.first();
    return out;
}

} // namespace morvanta
