package org.torvella.standin.skins;

/**
 * Stands in for the skin mod when the build was not given the real one: a jar that the game
 * folder can hold under the mod's file name. It has no effect in the game.
 */
public final class SkinModStandIn {
    public static final String NOTE = "Torvella stand-in for the skin mod; it has no effect in the game.";

    private SkinModStandIn() {
    }
}
