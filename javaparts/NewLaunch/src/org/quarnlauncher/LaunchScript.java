package org.quarnlauncher;

import java.util.ArrayList;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The launch script as the launcher writes it: one "key value" line per entry. A key may
 * repeat (every "param" line is one game argument, in order).
 */
public final class LaunchScript {
    private final Map<String, List<String>> values = new HashMap<String, List<String>>();

    /** Takes one script line; a line without a blank is a key with an empty value. */
    public void addLine(String line) {
        int blank = line.indexOf(' ');
        String key = blank < 0 ? line : line.substring(0, blank);
        String value = blank < 0 ? "" : line.substring(blank + 1);
        List<String> list = values.get(key);
        if (list == null) {
            list = new ArrayList<String>();
            values.put(key, list);
        }
        list.add(value);
    }

    /** The first value of the key, or the fallback when the script has none. */
    public String first(String key, String fallback) {
        List<String> list = values.get(key);
        return list == null || list.isEmpty() ? fallback : list.get(0);
    }

    public List<String> all(String key) {
        List<String> list = values.get(key);
        return list == null ? Collections.<String>emptyList() : Collections.unmodifiableList(list);
    }

    public boolean has(String key) {
        return values.containsKey(key);
    }
}
