package org.torvella.javacheck;

/** Prints facts about the running JVM as key=value lines for the launcher's Java probe. */
public final class JavaCheck {
    private static final String[] KEYS = {"os.arch", "java.version", "java.vendor"};

    private JavaCheck() {}

    public static void main(String[] args) {
        for (String key : KEYS) {
            String value = System.getProperty(key);
            if (value != null) {
                System.out.println(key + "=" + value);
            }
        }
    }
}
