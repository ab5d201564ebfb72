#pragma once

class IconList;
class InstanceList;

// The application's registries as the dialogs reach them. The launcher's application object
// owns them; interface tests, which run without it, install lists of their own.
namespace ApplicationLists {

// Null without the launcher's application object and without installed lists.
IconList *icons();
InstanceList *instances();
// Lists that win over the application's until they are installed again as null.
void install(IconList *icons, InstanceList *instances);

}  // namespace ApplicationLists
