"""The program signed with a throwaway certificate: scripts/sign.sh signs a
copy of the build's exe and checks signatures (a changed byte in the signed
range breaks it, another certificate is not the signer, the unsigned build
has none), taking the signature off gives back the build's bytes, and the
signed program installs and uninstalls unattended under Wine, its
uninstaller's copy the same signed file."""

import dataclasses
import os
import shutil
import struct
import subprocess
import sys
import time

from demo.program import EXIT_DONE, season_today
from harness import UNINSTALL_KEY
from harness.install_page import SCENERY_FOLDER, UNINSTALLER_FOLDER, InstallPageTestCase

PASSWORD = "throwaway password"
REMOVER_SECONDS = 30


def run(args, **options):
    return subprocess.run(args, capture_output=True, text=True, stdin=subprocess.DEVNULL, **options)


def make_certificate(folder, name, common_name):
    """A self-signed code-signing certificate: <name>.pem, and <name>.pfx with its key."""
    key, certificate, pfx = (os.path.join(folder, name + ext) for ext in (".key", ".pem", ".pfx"))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", certificate, "-days", "2", "-subj", f"/CN={common_name}",
                    "-addext", "extendedKeyUsage=codeSigning"], check=True, capture_output=True)
    subprocess.run(["openssl", "pkcs12", "-export", "-inkey", key, "-in", certificate, "-out", pfx,
                    "-passout", "env:SIGNING_PASSWORD"], check=True, capture_output=True,
                   env=dict(os.environ, SIGNING_PASSWORD=PASSWORD))
    return certificate, pfx


def first_section_middle(path):
    """An offset in the middle of the first section's bytes: inside what a signature covers."""
    with open(path, "rb") as f:
        data = f.read()
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    (optional_size,) = struct.unpack_from("<H", data, pe + 20)
    raw_size, raw_offset = struct.unpack_from("<II", data, pe + 24 + optional_size + 16)
    return raw_offset + raw_size // 2


class SignedProgramTest(InstallPageTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.sign_script = os.path.join(cls.config.source_dir, "scripts", "sign.sh")
        sys.path.insert(0, os.path.join(cls.config.source_dir, "tests", "exe"))
        cls.signing_dir = os.path.join(cls.class_dir, "signing")
        shutil.rmtree(cls.signing_dir, ignore_errors=True)
        os.makedirs(cls.signing_dir)
        cls.certificate, cls.pfx = make_certificate(cls.signing_dir, "signer", "Tolmarin test signer")
        cls.other_certificate, _ = make_certificate(cls.signing_dir, "other", "Someone else")
        cls.unsigned = cls.config.exe
        cls.signed = os.path.join(cls.signing_dir, "tolmarin.exe")
        shutil.copyfile(cls.unsigned, cls.signed)
        signing = cls.sign(cls.pfx, cls.signed)
        if signing.returncode:
            raise AssertionError(f"sign.sh failed:\n{signing.stdout}{signing.stderr}")
        os.chmod(cls.signing_dir, 0o755)
        # The packages of this class's tests hold the signed copy.
        cls.config = dataclasses.replace(cls.config, exe=cls.signed)

    @classmethod
    def sign(cls, pfx, exe, password=PASSWORD):
        return run(["bash", cls.sign_script, pfx, exe], env=dict(os.environ, TOLMARIN_SIGN_PASSWORD=password))

    def verify(self, exe, certificate=None):
        return run(["bash", self.sign_script, "--verify", exe] + ([certificate] if certificate else []))

    def copy(self, source, name):
        path = os.path.join(self.test_dir, name)
        shutil.copyfile(source, path)
        return path

    def read_bytes(self, path):
        with open(path, "rb") as f:
            return f.read()

    def test_signatures_are_checked_and_come_off_leaving_the_build(self):
        tampered = self.copy(self.signed, "tampered.exe")
        offset = first_section_middle(tampered)
        data = bytearray(self.read_bytes(tampered))
        data[offset] ^= 0x01
        with open(tampered, "wb") as f:
            f.write(data)
        cases = [
            ("the signed copy, against its certificate", self.signed, self.certificate, 0),
            ("the signed copy, without a certificate", self.signed, None, 0),
            ("the signed copy, against another certificate", self.signed, self.other_certificate, 1),
            ("one byte changed inside the signed range", tampered, self.certificate, 1),
            ("one byte changed, without a certificate", tampered, None, 1),
            ("the unsigned build", self.unsigned, None, 1),
        ]
        for name, exe, certificate, code in cases:
            with self.subTest(name):
                result = self.verify(exe, certificate)
                self.assertEqual(result.returncode, code, result.stdout + result.stderr)
                if code == 0:
                    self.assertIn("signature intact, signed by", result.stdout)
                    self.assertIn("Tolmarin test signer", result.stdout)
        self.assertIn("not what was signed", self.verify(tampered).stderr)
        self.assertIn("not signed", self.verify(self.unsigned).stderr)

        # What the README tells to compare a published exe with a build: the
        # signature taken off, the bytes are the build's.
        unsigned_again = os.path.join(self.test_dir, "unsigned-again.exe")
        removal = run(["osslsigncode", "remove-signature", "-in", self.signed, "-out", unsigned_again])
        self.assertEqual(removal.returncode, 0, removal.stdout + removal.stderr)
        self.assertEqual(self.read_bytes(unsigned_again), self.read_bytes(self.unsigned))

    def test_a_failed_signing_leaves_the_exe_as_it_was(self):
        cases = [
            ("a wrong password", self.unsigned, PASSWORD + "?", 1),
            ("an exe signed already", self.signed, PASSWORD, 2),
        ]
        for name, source, password, code in cases:
            with self.subTest(name):
                exe = self.copy(source, "again.exe")
                result = self.sign(self.pfx, exe, password)
                self.assertEqual(result.returncode, code, result.stdout + result.stderr)
                self.assertEqual(self.read_bytes(exe), self.read_bytes(source))
                self.assertEqual([n for n in os.listdir(self.test_dir) if n.startswith(".sign")], [])

    def run_program(self, exe, arguments, timeout=120):
        """Its whole exit code, through winhelper (the host sees only the low byte)."""
        runner = self.wine.start([self.config.winhelper, "run", exe, arguments], name="winhelper-run",
                                 read_lines=True)
        result = runner.wait_line(lambda line: isinstance(line, dict) and "started" in line, timeout)
        self.assertTrue(result["started"], result)
        return result["exit"]

    def test_the_signed_program_installs_and_uninstalls(self):
        from check_version_info import read_version_info

        self.make_simulator()
        self.assertEqual(self.run_program("D:\\tolmarin.exe", "/S /LOG=C:\\install.log /INSTALLDIRD:\\"), EXIT_DONE)
        # Also: the uninstaller's copy is the package's exe, byte for byte.
        self.assert_installed(season_today())
        uninstaller = UNINSTALLER_FOLDER + "\\tolmarin.exe"
        result = self.verify(self.host(uninstaller), self.certificate)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

        # What the list of programs shows is what the signed file's properties show.
        strings = read_version_info(self.signed).strings
        entry = self.wine.reg_values(UNINSTALL_KEY)
        self.assertEqual({name: entry[name][1] for name in ("DisplayName", "Publisher", "DisplayVersion")},
                         {"DisplayName": strings["ProductName"], "Publisher": strings["CompanyName"],
                          "DisplayVersion": strings["ProductVersion"]})

        command = self.wine.reg_query(UNINSTALL_KEY, "QuietUninstallString")
        self.assertTrue(command.startswith(f'"{uninstaller}" '), command)
        self.assertEqual(self.run_program(uninstaller, command[len(uninstaller) + 3:]), EXIT_DONE)
        deadline = time.monotonic() + REMOVER_SECONDS
        while os.path.lexists(self.host(SCENERY_FOLDER)):
            self.assertLess(time.monotonic(), deadline, f"{SCENERY_FOLDER} is still there")
            time.sleep(0.2)
        self.assert_no_keys()
