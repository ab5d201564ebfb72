/*
 * Gives each step its account data and no QObject parent.
 */
#include "AuthStep.h"

AuthStep::AuthStep(AccountData *data) : QObject(nullptr), m_data(data) {}
