#!/usr/bin/env python3
"""Splits the built asset folder into the browser's first package and the files fetched later.

    web-stage-assets.py ASSET_DIR PACKAGE_DIR SITE_DIR STAMP [--plan TOOL]

The first package (PACKAGE_DIR, which the link packs into ballotbrawl.data as /assets) holds
every file that is not a picture or clip (scenes, templates, animations, data, fonts, the
asset manifest, the art's descriptions), plus the pictures and clips the start scenes need:
what `TOOL ASSET_DIR IntroVideo FirstScene` prints (the native build's bb_assetplan). Every
other picture and clip of the manifest goes into SITE_DIR/assets/<path>, where the page fetches
it when a scene asks. The film and the desktop's app icons are in neither (the page plays the
film from the site; the icons are the desktop's). Without --plan every file goes into the
package, as a build without staged loading has it.

Both folders are made by links to ASSET_DIR's files (copies where linking fails) and only
changed where the split changed. STAMP gets a digest of the package's files, rewritten only when
it differs, so the link runs again exactly when the package would change.
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys

START_SCENES = ["IntroVideo", "FirstScene"]
LEFT_OUT = ("icons/", "video/")


def start_files(args):
    text = subprocess.run([args.plan, args.assets, *START_SCENES], check=True,
                          capture_output=True, text=True).stdout
    return {line.strip() for line in text.splitlines() if line.strip()}


def all_files(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(found)


def mirror(assets, wanted, target, keep=()):
    """Makes `target` hold exactly `wanted` (paths relative to `assets`), as links, and
    whatever else it has under the folders `keep` names."""
    for rel in all_files(target) if os.path.isdir(target) else []:
        if rel not in wanted and not rel.startswith(keep):
            os.remove(os.path.join(target, rel))
    for rel in sorted(wanted):
        source = os.path.join(assets, rel)
        dest = os.path.join(target, rel)
        if os.path.exists(dest) and os.path.samefile(source, dest):
            continue
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        if os.path.lexists(dest):
            os.remove(dest)
        try:
            os.link(source, dest)
        except OSError:
            shutil.copy2(source, dest)
    # Folders emptied by the split go too.
    for folder, dirs, names in os.walk(target, topdown=False):
        if folder != target and not dirs and not names:
            os.rmdir(folder)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("assets")
    parser.add_argument("package")
    parser.add_argument("site")
    parser.add_argument("stamp")
    parser.add_argument("--plan")
    args = parser.parse_args()

    with open(os.path.join(args.assets, "asset-manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    fetched_later = set(manifest.get("pictures", {})) | set(manifest.get("clips", {}))
    start = start_files(args) if args.plan else set(fetched_later)
    unknown = sorted(start - fetched_later - set(all_files(args.assets)))
    if unknown:
        sys.exit("web-stage-assets: the start scenes name files the asset folder lacks: " +
                 ", ".join(unknown))
    fetched_later -= start

    everything = [f for f in all_files(args.assets) if not f.startswith(LEFT_OUT)]
    package = {f for f in everything if f not in fetched_later}
    staged = {f for f in everything if f in fetched_later}
    mirror(args.assets, package, args.package)
    # The film is put beside them by the build, and compressed copies are never made here.
    mirror(args.assets, staged, os.path.join(args.site, "assets"), keep=("video/",))

    digest = hashlib.sha256()
    for rel in sorted(package):
        st = os.stat(os.path.join(args.assets, rel))
        digest.update(f"{rel} {st.st_size} {st.st_mtime_ns}\n".encode())
    text = digest.hexdigest() + "\n"
    old = open(args.stamp, encoding="utf-8").read() if os.path.exists(args.stamp) else ""
    if old != text:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write(text)
    size = lambda files: sum(os.path.getsize(os.path.join(args.assets, f)) for f in files)
    print(f"web assets: first package {len(package)} files ({size(package) / 1e6:.2f} MB), "
          f"fetched later {len(staged)} files ({size(staged) / 1e6:.2f} MB)")


if __name__ == "__main__":
    main()
