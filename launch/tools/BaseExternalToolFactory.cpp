/*
 * Holds the virtual destructor, which lets factories be deleted through the base.
 */
#include "BaseExternalToolFactory.h"

BaseExternalToolFactory::~BaseExternalToolFactory() = default;
