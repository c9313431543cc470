// Beeps as short sine tones, one after another, through the sound
// player on PATH (aplay or paplay, started without a shell), or the
// desktop's bell when there is none. Never blocks its caller.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>

#include "platform/pm_types.h"

namespace pm::qt {

// A mono 8-bit WAV file of a sine tone (frequency in Hz, duration in ms),
// faded in and out so it does not click.
QByteArray toneWave(ULONG frequency, ULONG duration, int sampleRate = 22050);

class Beeper {
 public:
  Beeper();
  // Qt thread: queues the tone behind the ones still sounding.
  void beep(ULONG frequency, ULONG duration);
  const QString& player() const { return player_; }

 private:
  struct Tone {
    ULONG frequency;
    ULONG duration;
  };
  void playNext();
  void bell(ULONG duration);

  QObject context_;
  QString player_;  // empty: no player found
  QStringList arguments_;
  std::deque<Tone> waiting_;
  bool sounding_ = false;
};

}  // namespace pm::qt
