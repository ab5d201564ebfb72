#pragma once

class BasePage;
class GenericPageProvider;

// The pages of the global settings dialog, in the order the dialog lists them.
namespace GlobalSettingsPages {

// Adds the nine pages: general, language, appearance, Minecraft, Java, accounts, services,
// tools, proxy.
void addAll(GenericPageProvider &provider);

// The two pages built over the game and Java settings widgets. Null while those widgets are not
// part of the build; the dialog then goes without them.
BasePage *makeMinecraftPage();
BasePage *makeJavaPage();

}  // namespace GlobalSettingsPages
