/*
 * Keeps the instance as a plain pointer, without taking ownership of it.
 */
#include "BaseExternalTool.h"

BaseExternalTool::BaseExternalTool(SettingsObjectPtr settings, BaseInstance *instance, QObject *parent)
    : QObject(parent), m_instance(instance), globalSettings(std::move(settings))
{}

BaseExternalTool::~BaseExternalTool() = default;
