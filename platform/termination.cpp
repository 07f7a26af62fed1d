/*
 * Holds one hook for the process; setting another replaces it.
 */
#include "platform/termination.h"

namespace {

TerminationHook hook = nullptr;

} // namespace

void SetTerminationHook(TerminationHook newHook) { hook = newHook; }

TerminationHook RegisteredTerminationHook() { return hook; }
