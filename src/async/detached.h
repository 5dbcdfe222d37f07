#pragma once

#include <QCoroTask>

// Lets `task` run to its end with nobody awaiting it. An exception it ends with would otherwise stay
// in the dropped task unseen: it is logged, with `context` saying what was running.
void detached(QCoro::Task<> task, const char* context);
