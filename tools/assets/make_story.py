#!/usr/bin/env python3
"""Writes the game's five scene scripts (hime_scenes.txt and its en, zh, ko and es
translations) from the story source in assets/story/.

    make_story.py --source assets/story --out DIR
"""

import argparse
import sys

import story_source


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True, help="the story source folder (or one file)")
    parser.add_argument("--out", required=True, help="folder for the five scripts")
    args = parser.parse_args()
    try:
        scenes = story_source.parse(args.source)
    except (OSError, UnicodeDecodeError, story_source.StorySourceError) as e:
        sys.exit("make_story: %s" % e)
    story_source.write_scripts(scenes, args.out)


if __name__ == "__main__":
    main()
