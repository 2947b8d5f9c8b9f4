"""A print spooler (cupsd) of the test's own: on 127.0.0.1 at a free port, with
its configuration, spool and logs in a temporary folder, and a capture backend
that writes each job's bytes to a file of that folder. It is stopped and the
folder removed when the `with` block ends."""

import os
import shutil
import socket
import stat
import subprocess
import tempfile
import time

CUPSD = "/usr/sbin/cupsd"
LPADMIN = "/usr/sbin/lpadmin"

BACKEND = """#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
dir=${DEVICE_URI#capture:}
if [ $# -ge 6 ]; then cat "$6"; else cat; fi > "$dir/.job-$1" || exit 1
mv "$dir/.job-$1" "$dir/job-$(printf %06d "$1")"
"""

CUPSD_CONF = """Listen {server}
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
"""

FILES_CONF = """ServerRoot {d}
RequestRoot {d}/spool
TempDir {d}/tmp
CacheDir {d}/cache
StateDir {d}/state
AccessLog {d}/log/access_log
ErrorLog {d}/log/error_log
PageLog {d}/log/page_log
ServerBin {d}/bin
DataDir /usr/share/cups
"""


def unavailable():
    """Which package a spooler here lacks ("" when none): cupsd (cups-daemon)
    and lpadmin (cups-client)."""
    missing = [f"{package} ({program})" for package, program in
               (("cups-daemon", CUPSD), ("cups-client", LPADMIN))
               if not os.access(program, os.X_OK)]
    if not missing:
        return ""
    return f"not installed: {', '.join(missing)}; scripts/deps.sh test installs it"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class PrivateSpooler:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="spooler-")
        os.chmod(self.dir, 0o775)
        for sub in ["bin/backend", "spool", "cache", "state", "tmp", "log", "jobs"]:
            os.makedirs(os.path.join(self.dir, sub))
        for sub in ["filter", "cgi-bin", "daemon", "notifier", "monitor"]:
            if os.path.exists(f"/usr/lib/cups/{sub}"):
                os.symlink(f"/usr/lib/cups/{sub}", os.path.join(self.dir, "bin", sub))
        backend = os.path.join(self.dir, "bin/backend/capture")
        with open(backend, "w") as f:
            f.write(BACKEND)
        os.chmod(backend, stat.S_IRWXU)  # 0700, owned by root: run as root
        self.port = free_port()
        self.server = f"127.0.0.1:{self.port}"
        with open(os.path.join(self.dir, "cupsd.conf"), "w") as f:
            f.write(CUPSD_CONF.format(server=self.server))
        with open(os.path.join(self.dir, "cups-files.conf"), "w") as f:
            f.write(FILES_CONF.format(d=self.dir))
        self.process = None
        self.start()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def start(self):
        self.process = subprocess.Popen(
            [CUPSD, "-f", "-c", os.path.join(self.dir, "cupsd.conf"),
             "-s", os.path.join(self.dir, "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.monotonic() + 10
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                if time.monotonic() > end:
                    raise RuntimeError("cupsd did not start")
                time.sleep(0.02)

    def stop(self):
        if self.process is not None:
            self.process.terminate()
            self.process.wait()
            self.process = None

    def lpadmin(self, *args):
        subprocess.run(["lpadmin", "-h", self.server, *args], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def add_queue(self, name, default=False):
        jobs = os.path.join(self.dir, "jobs", name)
        os.makedirs(jobs, exist_ok=True)
        self.lpadmin("-p", name, "-E", "-v", f"capture:{jobs}", "-m", "raw")
        if default:
            self.lpadmin("-d", name)

    def jobs(self, name):
        """The bytes of every job the queue has printed, oldest first."""
        folder = os.path.join(self.dir, "jobs", name)
        if not os.path.isdir(folder):
            return []
        out = []
        for entry in sorted(os.listdir(folder)):
            if entry.startswith("job-"):
                with open(os.path.join(folder, entry), "rb") as f:
                    out.append(f.read())
        return out

    def idle(self, name):
        """No job of the queue waits any more."""
        listing = subprocess.run(["lpstat", "-h", self.server, "-o", name],
                                 capture_output=True, text=True)
        return listing.stdout.strip() == ""
