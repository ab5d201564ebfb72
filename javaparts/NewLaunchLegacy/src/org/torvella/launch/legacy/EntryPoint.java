package org.torvella.launch.legacy;

/** Starts applet-era game versions from the launch script on standard input. */
public final class EntryPoint {
    private EntryPoint() {}

    public static void main(String[] args) {
        System.err.println("The legacy launch script reader is not built yet.");
        System.exit(1);
    }
}
