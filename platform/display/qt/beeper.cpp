#include "platform/display/qt/beeper.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace pm::qt {

namespace {

constexpr ULONG kLongestBeep = 5000;  // ms; a longer beep is cut
constexpr double kFadeMs = 5.0;

void appendLe(QByteArray& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray toneWave(ULONG frequency, ULONG duration, int sampleRate) {
  duration = std::min(duration, kLongestBeep);
  double f = std::clamp<double>(frequency, 20.0, sampleRate / 2.0 - 1);
  uint32_t samples = static_cast<uint32_t>(static_cast<uint64_t>(sampleRate) * duration / 1000);
  QByteArray wav;
  wav.reserve(static_cast<qsizetype>(44 + samples));
  wav.append("RIFF");
  appendLe(wav, 36 + samples, 4);
  wav.append("WAVEfmt ");
  appendLe(wav, 16, 4);  // format chunk size
  appendLe(wav, 1, 2);   // PCM
  appendLe(wav, 1, 2);   // mono
  appendLe(wav, static_cast<uint32_t>(sampleRate), 4);
  appendLe(wav, static_cast<uint32_t>(sampleRate), 4);  // bytes per second
  appendLe(wav, 1, 2);                                  // block align
  appendLe(wav, 8, 2);                                  // bits per sample
  wav.append("data");
  appendLe(wav, samples, 4);
  double fade = sampleRate * kFadeMs / 1000.0;
  for (uint32_t i = 0; i < samples; ++i) {
    double envelope = std::min({1.0, i / fade, (samples - 1 - i) / fade});
    double s = std::sin(2.0 * M_PI * f * i / sampleRate) * envelope * 0.6;
    wav.append(static_cast<char>(static_cast<uint8_t>(std::lround(128.0 + 127.0 * s))));
  }
  return wav;
}

Beeper::Beeper() {
  QString aplay = QStandardPaths::findExecutable("aplay");
  QString paplay = QStandardPaths::findExecutable("paplay");
  if (!aplay.isEmpty()) {
    player_ = aplay;
    arguments_ = {"-q", "-"};
  } else if (!paplay.isEmpty()) {
    player_ = paplay;  // reads the sound from its standard input
  }
}

void Beeper::beep(ULONG frequency, ULONG duration) {
  waiting_.push_back({frequency, duration});
  if (!sounding_) playNext();
}

void Beeper::playNext() {
  if (waiting_.empty()) {
    sounding_ = false;
    return;
  }
  sounding_ = true;
  Tone tone = waiting_.front();
  waiting_.pop_front();
  if (player_.isEmpty()) {
    bell(tone.duration);
    return;
  }
  auto* process = new QProcess(&context_);
  QObject::connect(process, &QProcess::finished, &context_, [this, process] {
    process->deleteLater();
    playNext();
  });
  QObject::connect(process, &QProcess::errorOccurred, &context_,
                   [this, process, tone](QProcess::ProcessError e) {
                     if (e != QProcess::FailedToStart) return;
                     process->deleteLater();
                     player_.clear();  // no use trying it again
                     bell(tone.duration);
                   });
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  process->start(player_, arguments_);
  process->write(toneWave(tone.frequency, tone.duration));
  process->closeWriteChannel();
}

void Beeper::bell(ULONG duration) {
  QApplication::beep();
  QTimer::singleShot(static_cast<int>(std::min(duration, kLongestBeep)), &context_, [this] { playNext(); });
}

}  // namespace pm::qt
