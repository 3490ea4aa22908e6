#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the release workflow asks of GitHub, stood in for on the loopback address: the REST API's
releases as .ci/publish-github-release and .ci/fetch-release-packages use them, each release a
folder of its assets; a Pages site, served from a folder; and the owner's other repositories, as
bare repositories in a folder. .ci/replay-linux-job runs it beside the jobs it replays, and
.ci/check-package-managers as a program:

  .ci/github_stand_in.py STATE OWNER/NAME TAG...

serves the API for the repository, whose tags are TAG..., from the folder STATE, and prints its
address once it is up."""
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import threading
import urllib.parse


class StandIns:
    """GitHub's release API as the scripts under .ci/ use it, and Pages' site, from folders."""

    def __init__(self, state, repository, tags, earlier=None):
        self.owner, self.name = repository.split("/")
        self.releases = os.path.join(state, "releases")
        self.drafts = os.path.join(state, "drafts")
        self.site = os.path.join(state, "pages")
        self.git = os.path.join(state, "git")
        for folder in (self.releases, self.drafts, self.site, self.git):
            os.makedirs(folder, exist_ok=True)
        if earlier:
            for release in sorted(os.listdir(earlier)):
                shutil.copytree(os.path.join(earlier, release),
                                os.path.join(self.releases, release))
        self.tags = set(tags) | set(os.listdir(self.releases))
        handler = functools.partial(StandInHandler, self)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def make_repositories(self, *names):
        """Repositories of the owner's, each with its first commit, as docs/releasing.md asks a
        maintainer to make the tap and the bucket."""
        for repository in names:
            bare = os.path.join(self.git, self.owner, repository + ".git")
            seed = bare + ".seed"
            subprocess.run(["git", "init", "--quiet", "--bare", bare], check=True)
            subprocess.run(["git", "init", "--quiet", seed], check=True)
            with open(os.path.join(seed, "README.md"), "w") as readme:
                readme.write(f"# {repository}\n")
            for command in (["add", "README.md"],
                            ["-c", "user.name=replay", "-c", "user.email=replay@trelvix.example",
                             "commit", "--quiet", "-m", "The repository"],
                            ["push", "--quiet", bare, "HEAD"]):
                subprocess.run(["git", "-C", seed] + command, check=True)
            shutil.rmtree(seed)

    def release_json(self, tag, folder, draft):
        api = f"{self.url}/api/repos/{self.owner}/{self.name}"
        assets = [{"name": name, "url": f"{api}/releases/assets/{urllib.parse.quote(tag)}/"
                   f"{urllib.parse.quote(name)}"}
                  for name in sorted(os.listdir(folder)) if not name.startswith(".")]
        return {"id": tag, "tag_name": tag, "draft": draft, "prerelease": False,
                "upload_url": f"{self.url}/uploads/{urllib.parse.quote(tag)}{{?name,label}}",
                "html_url": f"{self.url}/releases/tag/{tag}", "assets": assets}


class StandInHandler(http.server.BaseHTTPRequestHandler):
    def __init__(self, stand_ins, *arguments):
        self.stand_ins = stand_ins
        super().__init__(*arguments)

    def log_message(self, *_):
        pass

    def answer(self, status, body=None, headers=()):
        data = json.dumps(body).encode() if isinstance(body, (dict, list)) else (body or b"")
        self.send_response(status)
        for header in headers:
            self.send_header(*header)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def route(self):
        url = urllib.parse.urlparse(self.path)
        parts = [urllib.parse.unquote(p) for p in url.path.split("/") if p]
        query = urllib.parse.parse_qs(url.query)
        api = ["api", "repos", self.stand_ins.owner, self.stand_ins.name]
        return parts, query, parts[:4] == api, parts[4:]

    def do_GET(self):
        s = self.stand_ins
        parts, query, is_api, rest = self.route()
        if parts[:1] == ["pages"]:
            path = os.path.join(s.site, *parts[1:])
            if os.path.isfile(path):
                with open(path, "rb") as file:
                    return self.answer(200, file.read())
            return self.answer(404)
        if not is_api or not self.headers.get("Authorization"):
            return self.answer(404 if not is_api else 401)
        if rest[:3] == ["git", "ref", "tags"] and len(rest) == 4:
            return self.answer(200 if rest[3] in s.tags else 404, {"ref": "refs/tags/" + rest[3]})
        if rest[:2] == ["releases", "tags"] and len(rest) == 3:
            folder = os.path.join(s.releases, rest[2])
            if os.path.isdir(folder):
                return self.answer(200, s.release_json(rest[2], folder, False))
            return self.answer(404, {"message": "Not Found"})
        if rest == ["releases"]:
            page = int(query.get("page", ["1"])[0])
            releases = [s.release_json(tag, os.path.join(s.releases, tag), False)
                        for tag in sorted(os.listdir(s.releases), reverse=True)]
            return self.answer(200, releases if page == 1 else [])
        if rest[:2] == ["releases", "assets"] and len(rest) == 4:
            path = os.path.join(s.releases, rest[2], rest[3])
            if os.path.isfile(path) and "octet-stream" in self.headers.get("Accept", ""):
                with open(path, "rb") as file:
                    return self.answer(200, file.read())
        return self.answer(404, {"message": "Not Found"})

    def body(self):
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))

    def do_POST(self):
        s = self.stand_ins
        parts, query, is_api, rest = self.route()
        if not self.headers.get("Authorization"):
            return self.answer(401)
        if is_api and rest == ["releases"]:
            release = json.loads(self.body())
            tag = release["tag_name"]
            if tag not in s.tags or os.path.isdir(os.path.join(s.releases, tag)):
                return self.answer(422, {"message": "Validation Failed"})
            folder = os.path.join(s.drafts, tag)
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, ".release.json"), "w") as file:
                json.dump(release, file)
            return self.answer(201, s.release_json(tag, folder, True))
        if parts[:1] == ["uploads"] and len(parts) == 2 and "name" in query:
            folder = os.path.join(s.drafts, parts[1])
            if not os.path.isdir(folder):
                return self.answer(404)
            with open(os.path.join(folder, os.path.basename(query["name"][0])), "wb") as file:
                file.write(self.body())
            return self.answer(201, {"name": query["name"][0]})
        return self.answer(404)

    def do_PATCH(self):
        s = self.stand_ins
        _, _, is_api, rest = self.route()
        if not is_api or len(rest) != 2 or rest[0] != "releases" or not self.headers.get(
                "Authorization"):
            return self.answer(404)
        draft = os.path.join(s.drafts, rest[1])
        if not os.path.isdir(draft) or json.loads(self.body()).get("draft", True):
            return self.answer(422)
        os.remove(os.path.join(draft, ".release.json"))
        os.rename(draft, os.path.join(s.releases, rest[1]))
        return self.answer(200, s.release_json(rest[1], os.path.join(s.releases, rest[1]), False))


if __name__ == "__main__":
    stand_ins = StandIns(sys.argv[1], sys.argv[2], sys.argv[3:])
    print(stand_ins.url, flush=True)
    threading.Event().wait()
