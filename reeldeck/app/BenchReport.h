#pragma once

class frmPlayer;

// What the start-up benchmark reads from a running program, switched on by the
// environment variable REELDECK_BENCH: "first-frame" on stdout once the first
// frame of a movie was painted; with REELDECK_BENCH=panel-once the web panel is
// then opened, and closed again once its first page completed or failed
// ("panel-closed"). Nothing happens without the variable.
namespace BenchReport {

void install(frmPlayer& window);

} // namespace BenchReport
