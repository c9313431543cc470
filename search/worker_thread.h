// A search worker that touches windows is a thread of the window system
// for its life, kept out of the shutdown's WM_QUIT.
#pragma once

#include "platform/pm.h"

class WorkerThread {
 public:
  WorkerThread() : hab_(WinInitialize(0)), hmq_(WinCreateMsgQueue(hab_, 0)) { WinCancelShutdown(hmq_, TRUE); }
  ~WorkerThread() {
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
  }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

 private:
  HAB hab_;
  HMQ hmq_;
};
