#pragma once

// What rezo-kifu does when it is interrupted (SIGINT, SIGTERM, SIGHUP): the temporary file of a
// write in progress is removed, then the tool exits with 128 plus the signal's number, as a
// shell reports a command ended by a signal. A signal ignored when the tool starts (nohup)
// stays ignored.
void CatchInterrupts();
