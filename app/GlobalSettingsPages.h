#pragma once

class GenericPageProvider;

// The pages of the global settings dialog, in the order the dialog lists them.
namespace GlobalSettingsPages {

// Adds the nine pages: general, language, appearance, Minecraft, Java, accounts, services,
// tools, proxy.
void addAll(GenericPageProvider &provider);

}  // namespace GlobalSettingsPages
