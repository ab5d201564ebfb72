package org.torvella.launch;

/** Starts the game from the launch script the launcher writes to standard input. */
public final class EntryPoint {
    private EntryPoint() {}

    public static void main(String[] args) {
        System.err.println("The launch script reader is not built yet.");
        System.exit(1);
    }
}
