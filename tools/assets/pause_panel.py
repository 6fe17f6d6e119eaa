"""The pause menu's boards: wooden backings drawn by the menu over the dimmed scene and under
its controls, so the buttons, sliders and numbers never lie on top of the scene's own.

    escMenu_buttonBoard   396x100, drawn centred on a button (320x60 hit boxes centred at
                          x 250) that has no neighbour within 84 pixels above or below
    escMenu_buttonPairBoard  396x170, drawn centred between two buttons 70 pixels apart (the
                          stage select's and the stage's last two)
    escMenu_soundBoard    516x220, drawn centred at (754, 618) under the "Sound"
                          caption, the two sliders (x 640..840 at y 600 and 680) and their
                          numbers (from x 920)

Each picture keeps an 8-pixel margin around its board for the drop shadow.
"""

import draw

MARGIN = 8
BUTTON_BOARD = (380, 84)
BUTTON_PAIR_BOARD = (380, 154)
SOUND_BOARD = (500, 204)


def board(size, seed, planks):
    """A darker wooden board (the menus' wood, a shade deeper so cream lettering stands out)."""
    w, h = size
    surface, ctx = draw.canvas(w + 2 * MARGIN, h + 2 * MARGIN)
    draw.wood_board(ctx, MARGIN, MARGIN - 2, w, h, radius=22, seed=seed, tone="wood_dark",
                    planks=planks, outline=3.0, shadow=(0.0, 4.0))
    return surface


def build(out):
    out.plain("escMenu_buttonBoard", board(BUTTON_BOARD, seed=17, planks=1))
    out.plain("escMenu_buttonPairBoard", board(BUTTON_PAIR_BOARD, seed=23, planks=2))
    out.plain("escMenu_soundBoard", board(SOUND_BOARD, seed=31, planks=3))
