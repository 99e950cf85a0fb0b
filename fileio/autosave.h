#pragma once

// The board's autosave files: the game in progress, kept on disk after every change so that a
// kill, a crash, a lost power supply or a logout costs no game.
//
// Each write replaces the whole file, written beside it and renamed over it (WriteFileSafely),
// so whatever ends the program leaves the last whole file. An append journal of changes,
// compacted now and then, would write less per move, but it would tie the file to each kind of
// change (moves, take-backs, comments, steps into variations); a whole record stays one text
// in whatever record format the board writes. At about 11 bytes a ply writing it whole costs
// little, and it is written on a thread of its own: the player never waits for the disk, but for
// a huge record's, written as it is made so that its text is never held whole (WriteNow).
//
// The files live in $XDG_STATE_HOME/REzo (else ~/.local/state/REzo), one per running board:
// NAME.autosave beside NAME.lock, on which the board holds an flock while it runs. A file
// whose lock nobody holds was left by a run that did not end normally; a running board's is
// never taken over. Nothing here knows what the text holds.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "fileio/safe_file.h"

// The folder, as the environment names it; empty when neither variable is set.
std::string AutosaveFolder();

// This run's own autosave file.
class Autosave {
 public:
  Autosave() = default;
  // Waits for the writes handed on; the file stays (the end was not known to be normal).
  ~Autosave();
  Autosave(const Autosave&) = delete;
  Autosave& operator=(const Autosave&) = delete;

  // Makes the folder when missing and takes this run's lock; false with the reason when it
  // cannot, and the board then runs without an autosave.
  bool Start(const std::string& folder, std::string* why = nullptr);
  bool Started() const { return lockFd >= 0; }
  // Replaces the file with `text` on the writer thread. Texts handed on faster than they are
  // written are skipped but for the newest.
  void Write(const std::string& text);
  // The same without a copy: the text is taken, and `*text` left with a buffer of an earlier
  // text for the next to be made in (none when that is a long record's: the memory of a whole
  // text is not held between writes).
  void Write(std::string* text);
  // Replaces the file with what `make` writes as it is made, on the calling thread once what
  // was handed on is done: for a text too long to hold whole (a huge record's). False when it
  // could not be written.
  bool WriteNow(const FileMaker& make);
  // Waits until a long text handed on (a huge record's) is written, so that the next is not made
  // while it is still held: one such text in memory at a time. A short one is not waited for.
  void Settle();
  // Removes the file on the writer thread: there is nothing to recover.
  void Remove();
  // Waits until what was handed on is done.
  void Flush();
  // A normal end: removes the file and gives the lock up.
  void End();
  const std::string& Path() const { return path; }

 private:
  enum class Job { None, Write, Remove };
  void Run();
  void Hand(Job job, std::string* text);

  std::string path;
  std::string lockPath;
  int lockFd = -1;
  std::thread writer;
  std::mutex mutex;
  std::condition_variable changed;
  Job next = Job::None;
  std::string nextText;
  std::size_t lastSize = 0;  // the size of the text last handed on
  bool busy = false;
  bool stopping = false;
};

// An autosave left by a run that did not end normally, taken over (its lock held) until it is
// removed, kept aside or this object goes.
class AbandonedAutosave {
 public:
  AbandonedAutosave() = default;
  ~AbandonedAutosave();
  AbandonedAutosave(const AbandonedAutosave&) = delete;
  AbandonedAutosave& operator=(const AbandonedAutosave&) = delete;

  // Takes over the newest autosave in `folder` that no running board holds; false when there
  // is none.
  bool Find(const std::string& folder);
  const std::string& Path() const { return path; }
  // Its text; false with the reason when it cannot be read.
  bool Read(std::string* text, std::string* why) const;
  // Removes it and its lock.
  void Remove();
  // Renames it NAME.damaged for the user to look at, where no board looks again; its new path,
  // or the old one when it could not be moved.
  std::string KeepAside();

 private:
  void Release();

  std::string path;
  std::string lockPath;
  int lockFd = -1;
};
