/*
 * Gives the abstract host class its out-of-line virtual destructor.
 */
#include "VarnoWindowHost.h"

VarnoWindowHost::~VarnoWindowHost() = default;
