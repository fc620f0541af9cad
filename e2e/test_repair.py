"""Putting the installation right under Wine: another program removed the
scenery's entry from the simulator's scenery list and deleted a texture;
the entry's modify command in the system's list (Wine's list has no repair
button, so it is run as the list would) asks once, naming both, and puts
both back.
"""

import os
import re
import unittest

from demo import make_demo_simulator
from harness import UNINSTALL_KEY
from harness.installed_scenery import PRODUCT, SCENERY_FOLDER, SIMULATOR_FOLDER, InstalledSceneryTestCase

LIST = SIMULATOR_FOLDER + "\\scenery\\world.vis"
MODIFY_COMMAND = re.compile(r'^"([^"]+)" (.*)$')


class RepairTest(InstalledSceneryTestCase):
    maxDiff = None

    def titles_in_list(self):
        with open(self.host(LIST), "rb") as f:
            return [area[3] for area in make_demo_simulator.parse_world_vis(f.read())["areas"]]

    def test_the_modify_command_asks_once_and_puts_back_the_entry_and_the_texture(self):
        self.make_simulator()
        self.close_season_page(*self.install())
        title = next(t for t in self.titles_in_list() if t.startswith(PRODUCT))
        textures = SCENERY_FOLDER + "\\TEXTURE"
        texture = textures + "\\" + sorted(os.listdir(self.host(textures)))[0]
        with open(self.host(texture), "rb") as f:
            texture_bytes = f.read()
        os.unlink(self.host(texture))
        with open(self.host(LIST), "rb") as f:
            contents = make_demo_simulator.parse_world_vis(f.read())
        contents["areas"] = [area for area in contents["areas"] if area[3] != title]
        with open(self.host(LIST), "wb") as f:
            f.write(make_demo_simulator.world_vis_bytes(contents))

        modify = self.wine.reg_query(UNINSTALL_KEY, "ModifyPath")
        program, arguments = MODIFY_COMMAND.match(modify).groups()
        runner = self.wine.start([self.config.winhelper, "run", program, arguments], name="winhelper-run",
                                 read_lines=True)
        question = self.box(PRODUCT, runner, ["Yes", "No"])
        self.desktop.screenshot(f"{self.test_dir}/repair-question.png")
        self.assertIn(f"The texture {texture} is missing.", question["text"])
        self.assertIn(f'The scenery list {LIST} no longer names "{title}".', question["text"])
        self.answer(question, "Yes")
        done = self.box(PRODUCT, runner, ["OK"])
        self.assertEqual(done["text"],
                         f"{PRODUCT} in {SCENERY_FOLDER} was put right: it is as its installation left it again.")
        self.desktop.screenshot(f"{self.test_dir}/repair-done.png")
        self.answer(done, "OK")
        result = runner.wait_line(lambda line: isinstance(line, dict) and "started" in line, 60)
        self.assertEqual(result["exit"], 0)
        with open(self.host(texture), "rb") as f:
            self.assertEqual(f.read(), texture_bytes)
        self.assertIn(title, self.titles_in_list())


if __name__ == "__main__":
    unittest.main()
