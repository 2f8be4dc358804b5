#pragma once

namespace verdalix {

// Makes a closed pipe and a file-size limit plain write errors (EPIPE, EFBIG) that the
// program reports, instead of signals that end it without a word. Nothing where the
// system has no such signals.
void turnOutputSignalsIntoErrors();

}  // namespace verdalix
