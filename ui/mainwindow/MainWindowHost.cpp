/*
 * Gives the host interface's virtual destructor its single, out-of-line definition.
 */
#include "MainWindowHost.h"

MainWindowHost::~MainWindowHost() = default;
