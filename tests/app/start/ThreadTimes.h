// ThreadTimes.h - processor time of this process's threads by name and of the X server, for the start
// agent's account of where a run's time went.
#pragma once

#include <sys/types.h>
#include <map>
#include <string>

// One reading: each living thread's name and processor seconds (user and system) by thread id, and the X
// server's (negative when it could not be read).
struct ThreadTimes {
    struct Thread {
        std::string name;
        double seconds = 0;
    };
    std::map<pid_t, Thread> threads;
    double xServer = -1;
    // Seconds the processors this process may use were busy, with every process's work.
    double allowedBusy = 0;
};

ThreadTimes ReadThreadTimes();

// What happened between two readings `wall` seconds apart, `frames` frames apart: the processors kept busy
// by the program, by the X server and by every other process on the processors allowed, then each thread
// name's milliseconds a frame (with its thread count when several share the name), largest first.
std::string ThreadTimeText(const ThreadTimes& before, const ThreadTimes& after, double wall, long frames);
