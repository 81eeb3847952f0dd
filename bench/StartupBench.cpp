// Start-up and memory of the player against a bare Qt window, measured the
// same way in the same run: the time from starting the process to its first
// painted movie frame (the bare window: its first paint), and the memory 5 s
// later, with the web panel never opened and after it was opened once.
//
//   reeldeck_startup_bench BIN_DIR [ROUNDS]
//
// BIN_DIR holds reeldeck, welcome.swf and reeldeck_bare_window. Memory is the
// proportional set size (PSS) of the process and of all its descendants (the
// web engine's helpers), read from /proc.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace {

struct Sample {
    // Stays -1 when the process never reported a first frame, which is how main tells a failed run
    // from a measured one.
    double startMs = -1;
    qint64 ownPssKb = 0;
    qint64 treePssKb = 0;
};

// The colon in the prefix keeps out neighbours such as "Pss_Anon:". For "Pss:   5120 kB", mid(4)
// and trimmed leave "5120 kB", and the first piece gives 5120. A process that is gone or
// unreadable counts as 0.
qint64 pssKb(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The kernel lists children per thread, under the thread that created them, so every task folder
// of the process is read. A thread that ends in the meantime is skipped.
std::vector<qint64> children(qint64 pid) {
    std::vector<qint64> found;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task) + QStringLiteral("/children"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : file.readAll().split(' ')) {
            // The list ends in a space, so its last piece is empty; taken as a number it would
            // become process 0.
            if (!child.trimmed().isEmpty())
                found.push_back(child.trimmed().toLongLong());
        }
    }
    return found;
}

// Walks the process tree depth first. The tree is not frozen meanwhile: a helper that exits during
// the walk adds 0.
qint64 treePssKb(qint64 pid) {
    qint64 total = pssKb(pid);
    for (qint64 child : children(pid))
        total += treePssKb(child);
    return total;
}

// One measured run: start the program with its own settings, wait for its markers on stdout, read
// its memory while it is still alive, then end it.
Sample run(const QString& program, const QStringList& arguments, const QByteArray& benchMode) {
    // A new folder for every run, deleted on return, so no run sees settings or state another one
    // left there.
    QTemporaryDir config;
    QDir(config.path()).mkpath(QStringLiteral("Reel Deck"));
    QFile settings(config.filePath(QStringLiteral("Reel Deck/Reel Deck.conf")));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[General]\nFirstRun=no\nRemindVersion=0\n");
    // Closing writes out the buffered text; the file must be complete before the child starts and
    // reads it.
    settings.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("REELDECK_BENCH"), QString::fromLatin1(benchMode));
    // Chromium, which the web engine is built on, refuses to start as root while its sandbox is
    // on.
    if (::geteuid() == 0)
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);

    Sample sample;
    QElapsedTimer clock;
    // Started before the process, so the cost of creating it is part of the start-up time.
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return sample;
    QByteArray out;
    // Modes other than "panel-once" have no panel to wait for, so the condition counts as met from
    // the start.
    bool panelClosed = benchMode != "panel-once";
    QElapsedTimer since;
    while (clock.elapsed() < 60000) {
        // Returns as soon as output arrives; the 20 ms limit only keeps the time and state checks
        // below running while the child is silent.
        process.waitForReadyRead(20);
        // Output is collected rather than checked piece by piece, so a marker split over two reads
        // is still found.
        out += process.readAllStandardOutput();
        if (sample.startMs < 0 && out.contains("first-frame")) {
            sample.startMs = clock.nsecsElapsed() / 1e6;
            since.start();
        }
        if (out.contains("panel-closed"))
            panelClosed = true;
        // Both conditions must hold. With a first frame at 400 ms and the panel closed at 7000 ms,
        // memory is read at about 7000 ms, not 5400. The startMs test comes first because the
        // second timer is not running before the first frame.
        if (sample.startMs >= 0 && since.elapsed() >= 5000 && panelClosed)
            break;
        if (process.state() != QProcess::Running)
            break;
    }
    // The /proc entries can only be read while the process lives, so this comes before the kill.
    if (process.state() == QProcess::Running) {
        sample.ownPssKb = pssKb(process.processId());
        sample.treePssKb = treePssKb(process.processId());
    }
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished(10000);
    return sample;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values: 1, 2, 3,
// 4 gives 3. No values give -1.
double median(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: reeldeck_startup_bench BIN_DIR [ROUNDS]\n");
        return 1;
    }
    const QString bin = QString::fromLocal8Bit(argv[1]);
    // Text that is not a number becomes 0 in atoi and is raised to one round.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QString movie = bin + QStringLiteral("/welcome.swf");
    struct Variant {
        const char* name;
        QString program;
        QStringList arguments;
        QByteArray mode;
        std::vector<double> start, own, tree;
    };
    // The ratios at the end pick variants by position: 0 is the bare window, 1 the unopened panel,
    // 2 the opened one. Keep this order.
    std::vector<Variant> variants = {
        {"bare Qt window", bin + QStringLiteral("/reeldeck_bare_window"), {}, "1", {}, {}, {}},
        {"reeldeck, panel never opened", bin + QStringLiteral("/reeldeck"), {movie}, "1", {}, {}, {}},
        {"reeldeck, panel opened once", bin + QStringLiteral("/reeldeck"), {movie}, "panel-once", {}, {}, {}},
    };
    // Rounds alternate the variants, so a busy machine weighs on all alike.
    for (int round = 0; round < rounds; ++round) {
        for (Variant& v : variants) {
            const Sample s = run(v.program, v.arguments, v.mode);
            // A failed run enters none of the three lists, so its placeholder values cannot pull
            // the medians down.
            if (s.startMs < 0) {
                std::fprintf(stderr, "%s: no first frame\n", v.name);
                continue;
            }
            v.start.push_back(s.startMs);
            v.own.push_back(s.ownPssKb / 1024.0);
            v.tree.push_back(s.treePssKb / 1024.0);
        }
    }
    std::printf("%-30s %14s %18s %22s\n", "median of rounds", "start (ms)", "memory (MB PSS)",
                "with helpers (MB PSS)");
    for (const Variant& v : variants)
        std::printf("%-30s %14.0f %18.1f %22.1f\n", v.name, median(v.start), median(v.own), median(v.tree));
    const double bareStart = median(variants[0].start);
    const double bareMemory = median(variants[0].own);
    // Without a single good bare run the medians are -1 and a ratio would mean nothing, so only
    // the table is printed.
    if (bareStart > 0 && bareMemory > 0) {
        std::printf("start, panel never opened / bare: %.2f\n", median(variants[1].start) / bareStart);
        std::printf("memory, panel never opened / bare: %.2f\n", median(variants[1].own) / bareMemory);
        std::printf("memory with helpers, panel opened once / bare: %.2f\n",
                    median(variants[2].tree) / bareMemory);
    }
    return 0;
}
