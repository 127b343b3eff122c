"""Contact sheets of the generated art for review: every small sprite at 4x, the glyph tables,
the logos and portraits, and the share photos."""

import os

from PIL import Image, ImageDraw, ImageFont

BACK = (206, 222, 206, 255)


def _grid(images, cols, cell, scale, labels=True):
    rows = (len(images) + cols - 1) // cols
    label_h = 12 if labels else 0
    sheet = Image.new("RGBA", (cols * cell, rows * (cell + label_h)), BACK)
    d = ImageDraw.Draw(sheet)
    font = ImageFont.load_default()
    for i, (name, img) in enumerate(images):
        x, y = (i % cols) * cell, (i // cols) * (cell + label_h)
        big = img.convert("RGBA").resize((img.width * scale, img.height * scale), Image.NEAREST)
        sheet.alpha_composite(big, (x + (cell - big.width) // 2, y + label_h + (cell - big.height) // 2))
        if labels:
            d.text((x + 2, y), name[:14], fill=(30, 30, 30, 255), font=font)
    return sheet


def _glyph_sheet(table, cols=32, scale=3):
    cell_w, cell_h = 10 * scale + 4, 13 * scale + 4
    rows = (len(table) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cell_w, rows * cell_h), (255, 255, 255))
    px = sheet.load()
    for i, (cp, advance, bitmap) in enumerate(table):
        ox, oy = (i % cols) * cell_w + 2, (i // cols) * cell_h + 2
        for x in range(advance * scale):  # the advance as a pale band behind the ink
            for y in range(13 * scale):
                px[ox + x, oy + y] = (226, 236, 250)
        for j, bits in enumerate(bitmap):
            for k in range(10):
                if bits >> k & 1:
                    for dy in range(scale):
                        for dx in range(scale):
                            px[ox + k * scale + dx, oy + j * scale + dy] = (20, 20, 30)
    return sheet


def write_all(out_dir, pictures, tables):
    os.makedirs(out_dir, exist_ok=True)
    small = [(n, img) for n, img in sorted(pictures.items()) if img.width <= 28 and img.height <= 28]
    _grid(small, 12, 28 * 4 + 8, 4).save(os.path.join(out_dir, "sprites_4x.png"))
    for name, table in tables.items():
        _glyph_sheet(table).save(os.path.join(out_dir, "glyphs_%s.png" % name.lower()))

    portraits = [(n, img) for n, img in sorted(pictures.items()) if img.height == 640]
    strip = Image.new("RGBA", (sum(img.width for _, img in portraits), 640), BACK)
    x = 0
    for _, img in portraits:
        strip.alpha_composite(img.convert("RGBA"), (x, 0))
        x += img.width
    strip.resize((strip.width // 2, 320), Image.LANCZOS).save(os.path.join(out_dir, "portraits.png"))

    logos = Image.new("RGBA", (1200, 490 + 55 * 3 + 20), BACK)
    logos.alpha_composite(pictures["bimsy_logo_orig.png"].convert("RGBA"), (0, 0))
    clean = pictures["bimsy_logo_clean.png"].convert("RGBA")
    logos.alpha_composite(clean.resize((clean.width * 3, clean.height * 3), Image.NEAREST), (0, 500))
    logos.save(os.path.join(out_dir, "logos.png"))

    photos = Image.new("RGB", (1280, 816 * 2 + 8), (255, 255, 255))
    photos.paste(pictures["share_color.jpg"].convert("RGB"), (0, 0))
    photos.paste(pictures["share_line.jpg"].convert("RGB"), (0, 824))
    photos.resize((640, photos.height // 2), Image.LANCZOS).save(os.path.join(out_dir, "share_photos.png"))
