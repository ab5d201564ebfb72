#!/usr/bin/env python3
"""Keeps the Russian translation (resources/varno/i18n/ru.ts) in step with the sources.

The round, after texts were added or changed in the sources:

    scripts/translations.py update            # lupdate over every source folder into ru.ts
    scripts/translations.py dump              # unfinished texts -> build/translations/chunk-NN.json
    # translate: for each chunk-NN.json write chunk-NN.ru.json beside it, an object from the
    # entry's "id" (as a string) to its translation; a text with a count ("numerus": true) takes
    # a list of Russian's three plural forms: [1 / 21 / 31, 2-4 / 22-24, 0 / 5-20 / 25-30],
    # every form with its %n.  An entry's "guess" is what lupdate copied from a text of another
    # window that reads the same: check it, it is not taken over by itself.
    scripts/translations.py merge build/translations/chunk-*.ru.json
    scripts/translations.py check             # placeholders, tags, accelerators, endings
    scripts/translations.py stats

One text is translated once: an entry stands for every window that shows the same source text
(with the same comment), and merge fills all of them.  Texts that are written in Russian in the
sources, or that hold no words at all ("%1%", "(%1)"), are filled with themselves by `dump`.
merge marks what it fills as finished and runs `update` again, so that the file keeps lupdate's
own layout and the review shows only the new translations.  The interface library compiles
ru.ts into the resources at build time (lrelease); nothing else needs doing.
"""

import argparse
import glob
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TS = os.path.join(ROOT, "resources", "varno", "i18n", "ru.ts")
CHUNKS = os.path.join(ROOT, "build", "translations")
# Folders that hold no program code, so no text a player can read.
NOT_SOURCES = {"tests", "bench", "scripts", "resources", "cmake", "build"}
PLURAL_FORMS = 3


def source_folders():
    folders = []
    for name in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, name)
        if name.startswith(".") or name.startswith("build") or name in NOT_SOURCES or not os.path.isdir(path):
            continue
        if any(f.endswith((".cpp", ".h", ".ui")) for _, _, files in os.walk(path) for f in files):
            folders.append(name)
    return folders


def lupdate_program():
    for candidate in ("/usr/lib/qt6/bin/lupdate", "lupdate6", "lupdate"):
        if os.path.isabs(candidate) and os.access(candidate, os.X_OK):
            return candidate
        if not os.path.isabs(candidate):
            found = subprocess.run(["sh", "-c", "command -v " + candidate], capture_output=True, text=True).stdout.strip()
            if found:
                return found
    sys.exit("lupdate not found (Debian package qt6-l10n-tools)")


def update(quiet=False):
    arguments = [lupdate_program(), "-locations", "none", "-no-obsolete", "-extensions", "cpp,h,ui"]
    arguments += source_folders() + ["-ts", TS]
    result = subprocess.run(arguments, cwd=ROOT, capture_output=True, text=True)
    output = result.stdout + result.stderr
    if not quiet or result.returncode:
        print("\n".join(line for line in output.splitlines() if not line.startswith("Scanning")))
    if result.returncode:
        sys.exit(result.returncode)


def read():
    return ET.parse(TS)


def write(tree):
    tree.write(TS, encoding="utf-8", xml_declaration=True)


def messages(tree):
    for context in tree.getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message


def key_of(message):
    return (message.findtext("source") or "", message.findtext("comment") or "", message.get("numerus") == "yes")


def is_unfinished(message):
    translation = message.find("translation")
    if translation is None:
        return True
    if translation.get("type") == "unfinished":
        return True
    if message.get("numerus") == "yes":
        return any(not (form.text or "").strip() for form in translation.findall("numerusform"))
    return not (translation.text or "").strip()


def text_of(message):
    translation = message.find("translation")
    if translation is None:
        return None
    if message.get("numerus") == "yes":
        forms = [form.text or "" for form in translation.findall("numerusform")]
        return forms if any(forms) else None
    return translation.text or None


def set_text(message, text):
    translation = message.find("translation")
    if translation is None:
        translation = ET.SubElement(message, "translation")
    translation.attrib.pop("type", None)
    if message.get("numerus") == "yes":
        for form in list(translation):
            translation.remove(form)
        translation.text = None
        for value in text:
            ET.SubElement(translation, "numerusform").text = value
    else:
        translation.text = text


CYRILLIC = re.compile("[\u0400-\u04ff]")
LATIN_WORD = re.compile("[A-Za-z]{2,}")


def speaks_for_itself(source):
    """Russian already, or nothing to translate (placeholders, numbers, signs)."""
    if CYRILLIC.search(source):
        return True
    return not LATIN_WORD.search(re.sub(r"%\w+|&\w+;|<[^>]*>", " ", source))


def dump(size):
    tree = read()
    entries = {}
    filled = 0
    for context, message in messages(tree):
        if not is_unfinished(message):
            continue
        source, comment, numerus = key_of(message)
        if speaks_for_itself(source):
            set_text(message, [source] * PLURAL_FORMS if numerus else source)
            filled += 1
            continue
        entry = entries.setdefault((source, comment, numerus), {"source": source, "contexts": []})
        if comment:
            entry["comment"] = comment
        if numerus:
            entry["numerus"] = True
        entry["contexts"].append(context)
        guess = text_of(message)
        if guess:
            entry["guess"] = guess
    if filled:
        write(tree)
        update(quiet=True)
    os.makedirs(CHUNKS, exist_ok=True)
    # Answers belong to the chunks they were written for: a new dump numbers the texts afresh.
    for old in glob.glob(os.path.join(CHUNKS, "chunk-*.json")):
        os.remove(old)
    ordered = list(entries.values())
    for start in range(0, len(ordered), size):
        chunk = []
        for number, entry in enumerate(ordered[start:start + size], start):
            chunk.append(dict(id=number, **entry))
        with open(os.path.join(CHUNKS, "chunk-%02d.json" % (start // size)), "w", encoding="utf-8") as out:
            json.dump(chunk, out, ensure_ascii=False, indent=1)
    print("%d texts to translate in %d chunks under %s; %d filled with themselves"
          % (len(ordered), (len(ordered) + size - 1) // size, CHUNKS, filled))


PLACEHOLDER = re.compile(r"%(?:\d+|L?n|L\d+)")
TAG = re.compile(r"</?([A-Za-z][A-Za-z0-9]*)[^>]*>")
ENDINGS = ("...", "\u2026", ":", "?", "!", ".")


def accelerators(text):
    return len(re.findall(r"&(?![&#\w]+;)(?=\S)", text.replace("&&", "")))


def problems(source, translation, numerus):
    found = []
    forms = translation if numerus else [translation]
    if numerus and len(forms) != PLURAL_FORMS:
        found.append("needs %d plural forms" % PLURAL_FORMS)
    for form in forms:
        if not isinstance(form, str) or not form.strip():
            found.append("empty")
            continue
        wanted = sorted(set(PLACEHOLDER.findall(source)))
        got = sorted(set(PLACEHOLDER.findall(form)))
        if wanted != got:
            found.append("placeholders %s, not %s" % (got, wanted))
        if sorted(TAG.findall(source)) != sorted(TAG.findall(form)):
            found.append("HTML tags differ")
        if accelerators(source) != accelerators(form):
            found.append("accelerator count differs")
        if source.count("\n") and not form.count("\n"):
            found.append("line breaks lost")
        stripped = source.rstrip()
        ending = next((e for e in ENDINGS if stripped.endswith(e)), None)
        if ending in ("...", "\u2026"):
            if not form.rstrip().endswith(("...", "\u2026")):
                found.append("ellipsis lost")
        elif ending and not form.rstrip().endswith(ending) and not (ending in ".!" and form.rstrip().endswith((".", "!", "?"))):
            found.append("ending %r lost" % ending)
    return found


def merge(files):
    tree = read()
    by_key = {}
    for context, message in messages(tree):
        by_key.setdefault(key_of(message), []).append(message)
    applied = 0
    bad = 0
    for answers_path in files:
        chunk_path = answers_path.replace(".ru.json", ".json")
        with open(chunk_path, encoding="utf-8") as f:
            chunk = {str(entry["id"]): entry for entry in json.load(f)}
        with open(answers_path, encoding="utf-8") as f:
            answers = json.load(f)
        for number, translation in answers.items():
            entry = chunk.get(str(number))
            if entry is None:
                print("%s: no entry %s in %s" % (answers_path, number, chunk_path))
                bad += 1
                continue
            numerus = entry.get("numerus", False)
            issues = problems(entry["source"], translation, numerus)
            if issues:
                print("%s #%s %r: %s" % (os.path.basename(answers_path), number, entry["source"][:60], "; ".join(issues)))
                bad += 1
                continue
            for message in by_key.get((entry["source"], entry.get("comment", ""), numerus), []):
                if is_unfinished(message):
                    set_text(message, translation)
                    applied += 1
    write(tree)
    update(quiet=True)
    print("%d messages filled, %d answers refused" % (applied, bad))
    return bad == 0


def check():
    bad = 0
    for context, message in messages(read()):
        if is_unfinished(message):
            continue
        source, _, numerus = key_of(message)
        issues = problems(source, text_of(message), numerus)
        if issues:
            print("%s: %r: %s" % (context, source[:70], "; ".join(issues)))
            bad += 1
    print("%d finished translations with problems" % bad)
    return bad == 0


def stats():
    total = unfinished = 0
    left = []
    for context, message in messages(read()):
        total += 1
        if is_unfinished(message):
            unfinished += 1
            left.append("%s: %s" % (context, message.findtext("source")))
    print("%d texts, %d unfinished" % (total, unfinished))
    for line in left[:50]:
        print("  " + line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("update")
    dump_parser = sub.add_parser("dump")
    dump_parser.add_argument("--size", type=int, default=150)
    merge_parser = sub.add_parser("merge")
    merge_parser.add_argument("files", nargs="+")
    sub.add_parser("check")
    sub.add_parser("stats")
    args = parser.parse_args()
    if args.command == "update":
        update()
    elif args.command == "dump":
        dump(args.size)
    elif args.command == "merge":
        sys.exit(0 if merge(args.files) else 1)
    elif args.command == "check":
        sys.exit(0 if check() else 1)
    else:
        stats()


if __name__ == "__main__":
    main()
