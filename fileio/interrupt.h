#pragma once

// What the programs do when interrupted (SIGINT, SIGTERM, SIGHUP, a logout among them): the
// temporary file of every write in progress is removed at once, so the file it was to replace
// stays whole. A signal ignored when the program starts (nohup) stays ignored.

// rezo-kifu: then exits with 128 plus the signal's number, as a shell reports a command ended
// by a signal.
void CatchInterrupts();

// The board: then writes the signal's number as one byte to `notify` (a pipe that its message
// loop watches) and returns, so that the program can keep the game before it ends. A second
// interrupt while the first is handled exits at once, as the tool does.
void CatchInterrupts(int notify);
