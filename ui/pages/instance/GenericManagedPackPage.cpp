/*
 * Only the destructor is defined out of line; construction is inherited.
 */
#include "GenericManagedPackPage.h"

GenericManagedPackPage::~GenericManagedPackPage() = default;
