#pragma once

#include <QSize>

// A virtual X server lists only the mode it was started in; a test that
// switches modes first offers another one on every output, as a monitor
// would list it. True when every output has it afterwards.
bool offerModeOnEveryOutput(QSize size);
