// HerdCalc: one window, run until it closes.
#include "appidentity.h"
#include "casefile.h"
#include "herdcalc.h"
#include "keptsettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <optional>

namespace {

// The command line, read before the window's platform is started, so that
// --help and --version answer without a display. Ends the program on them
// and on an option it cannot take.
std::optional<herdcalc::Ranges> readOptions(int argc, char* argv[]) {
    QCoreApplication program(argc, argv);
    herdcalc::nameTheApplication();
    QCommandLineParser options;
    options.setApplicationDescription(
        "HerdCalc weighs keeping yearling stocker cattle on pasture for a season.\n"
        "Cases are kept in herdcalc.dat in the folder it is started from.");
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption ranges(
        "ranges",
        "The limits the inputs take: \"today\" for today's market ranges (prices up to "
        "$10/lb, herds up to 100,000 head), \"designed\" for the designed ones. Remembered "
        "for the next start, as the window's check box is.",
        "today|designed");
    options.addOption(ranges);
    options.process(program);
    if (!options.isSet(ranges)) return std::nullopt;
    const QString chosen = options.value(ranges);
    const std::optional<herdcalc::Ranges> named = herdcalc::rangesNamed(chosen);
    if (!named) {
        qCritical("herdcalc: --ranges takes \"today\" or \"designed\", not \"%s\".",
                  qPrintable(chosen));
        std::exit(2);
    }
    return named;
}

} // namespace

int main(int argc, char* argv[]) {
    herdcalc::ignoreFileSizeSignal();
    const std::optional<herdcalc::Ranges> ranges = readOptions(argc, argv);
    QApplication app(argc, argv);
    herdcalc::nameTheApplication();
    herdcalc::TForm1 form;
    if (ranges) form.setRanges(*ranges);
    herdcalc::setWindowIconAfterFirstFrame(&form);
    form.showMaximized();
    return app.exec();
}
