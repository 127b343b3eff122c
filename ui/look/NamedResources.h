#pragma once

/*  The directory of stored images, the pixel font and the story scripts, looked up by name.
    A name is the asset's file name with the dot before the extension written as an underscore
    ("skin1.png" is "skin1_png"; the font "BestTen-DOT.otf" is "BestTenDOT_otf"). The table is
    immutable: any thread may call these at any time, and the bytes live as long as the process.
*/

/** The stored bytes of the resource with this name and their count in size, or null and size 0
    for a null, empty or unknown name. The bytes are the asset file's, unchanged. */
const char* getNamedResource (const char* name, int& size);

/** The number of stored resources (138). */
int getNumNamedResources();

/** The name of the resource at index 0 .. getNumNamedResources() - 1, in the table's order;
    null for any other index. */
const char* getNamedResourceName (int index);
