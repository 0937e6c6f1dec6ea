// ThreadName.h - names the calling thread, so that per-thread tools (top -H, /proc) tell the threads apart.
#pragma once

#include <pthread.h>

// Names the calling thread; the system keeps the first 15 characters.
inline void NameThisThread(const char* name) {
    pthread_setname_np(pthread_self(), name);
}
