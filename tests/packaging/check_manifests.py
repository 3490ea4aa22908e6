#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the winget and Scoop manifests a release generates against what their schemas require
of the fields they use (winget-cli's manifest schemas 1.28.0, Scoop's schema.json), and that each
broken copy in the table below is refused.

Usage: check_manifests.py WINGET_VERSION_FOLDER SCOOP_MANIFEST"""
import copy
import json
import pathlib
import sys

import jsonschema
import yaml

IDENTIFIER = r'^[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}(\.[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}){1,7}$'
VERSION = r'^[^\\/:\*\?"<>\|\x01-\x1f]+$'
LOCALE = r'^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$'
NUMBER = r'(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])'
URL = {"type": "string", "pattern": r'^([Hh][Tt][Tt][Pp][Ss]?)://.+$', "maxLength": 2048}
SHA256 = {"type": "string", "pattern": r'^[A-Fa-f0-9]{64}$'}


def text(least, most):
    return {"type": "string", "minLength": least, "maxLength": most}


def manifest(kind, required, properties):
    return {
        "type": "object",
        "required": ["PackageIdentifier", "PackageVersion", "ManifestType", "ManifestVersion"]
        + required,
        "properties": {
            "PackageIdentifier": {"type": "string", "pattern": IDENTIFIER, "maxLength": 128},
            "PackageVersion": {"type": "string", "pattern": VERSION, "maxLength": 128},
            "ManifestType": {"const": kind},
            "ManifestVersion": {"type": "string", "pattern": f"^{NUMBER}(\\.{NUMBER}){{2}}$"},
            **properties,
        },
    }


TAGS = {"type": "array", "maxItems": 16, "uniqueItems": True, "items": text(1, 40)}
LOCALE_FIELDS = {
    "PackageLocale": {"type": "string", "pattern": LOCALE, "maxLength": 20},
    "Publisher": text(2, 256),
    "PackageName": text(2, 256),
    "License": text(3, 512),
    "ShortDescription": text(3, 256),
    "Description": text(3, 10000),
    "PublisherUrl": URL,
    "PublisherSupportUrl": URL,
    "PackageUrl": URL,
    "LicenseUrl": URL,
    "ReleaseNotesUrl": URL,
    "Tags": TAGS,
}
INSTALLER = {
    "type": "object",
    "required": ["Architecture", "InstallerType", "InstallerUrl", "InstallerSha256"],
    # A locale would keep winget from offering the installer to users of other languages.
    "not": {"required": ["InstallerLocale"]},
    "properties": {
        "Architecture": {"enum": ["x86", "x64", "arm", "arm64", "neutral"]},
        "InstallerType": {"enum": ["msix", "msi", "appx", "exe", "zip", "inno", "nullsoft",
                                   "wix", "burn", "pwa", "portable", "font"]},
        "NestedInstallerType": {"enum": ["msix", "msi", "appx", "exe", "inno", "nullsoft", "wix",
                                         "burn", "portable", "font"]},
        "NestedInstallerFiles": {"type": "array", "maxItems": 1024, "items": {
            "type": "object", "required": ["RelativeFilePath"],
            "properties": {"RelativeFilePath": text(1, 512),
                           "PortableCommandAlias": text(1, 40)}}},
        "InstallerUrl": URL,
        "InstallerSha256": SHA256,
        "Scope": {"enum": ["user", "machine"]},
        "ElevationRequirement": {"enum": ["elevationRequired", "elevationProhibited",
                                          "elevatesSelf"]},
        "UpgradeBehavior": {"enum": ["install", "uninstallPrevious", "deny"]},
        "ProductCode": text(1, 255),
        "AppsAndFeaturesEntries": {"type": "array", "maxItems": 128, "items": {
            "type": "object", "properties": {"DisplayName": text(1, 256),
                                             "Publisher": text(1, 256),
                                             "DisplayVersion": text(1, 128),
                                             "ProductCode": text(1, 255)}}},
        "ExpectedReturnCodes": {"type": "array", "maxItems": 128, "items": {
            "type": "object", "required": ["InstallerReturnCode", "ReturnResponse"],
            "properties": {
                "InstallerReturnCode": {"type": "integer", "not": {"const": 0},
                                        "minimum": -2147483648, "maximum": 4294967295},
                "ReturnResponse": {"enum": [
                    "packageInUse", "packageInUseByApplication", "installInProgress",
                    "fileInUse", "missingDependency", "diskFull", "insufficientMemory",
                    "invalidParameter", "noNetwork", "contactSupport", "rebootRequiredToFinish",
                    "rebootRequiredForInstall", "rebootInitiated", "cancelledByUser",
                    "alreadyInstalled", "downgrade", "blockedByPolicy", "systemNotSupported",
                    "custom"]}}}},
    },
}
WINGET = {
    "version": manifest("version", ["DefaultLocale"], {
        "DefaultLocale": {"type": "string", "pattern": LOCALE, "maxLength": 20}}),
    "installer": manifest("installer", ["Installers"], {
        "ReleaseDate": {"type": "string", "pattern": r'^\d{4}-\d{2}-\d{2}$'},
        "Installers": {"type": "array", "minItems": 1, "maxItems": 1024, "items": INSTALLER}}),
    "defaultLocale": manifest("defaultLocale", ["PackageLocale", "Publisher", "PackageName",
                                                "License", "ShortDescription"],
                              {**LOCALE_FIELDS, "Moniker": text(1, 40)}),
    "locale": manifest("locale", ["PackageLocale"], LOCALE_FIELDS),
}

SCOOP_URL = {"type": "string", "format": "uri", "pattern": r'^[^$]+$'}
SCOOP = {
    "type": "object",
    "required": ["version", "homepage", "license"],
    "additionalProperties": False,
    "properties": {
        "version": {"type": "string", "pattern": r'^[\w\.\-+_]+$'},
        "description": {"type": "string"},
        "homepage": {"type": "string", "format": "uri"},
        "license": {"type": "string"},
        "architecture": {"type": "object", "additionalProperties": False, "properties": {
            "64bit": {"type": "object", "required": ["url", "hash"], "properties": {
                "url": SCOOP_URL, "hash": SHA256, "extract_dir": {"type": "string"}}}}},
        "bin": {"type": "string"},
        "shortcuts": {"type": "array", "items": {
            "type": "array", "minItems": 2, "maxItems": 4, "items": {"type": "string"}}},
        "checkver": {"type": "object", "required": ["github"],
                     "properties": {"github": {"type": "string", "format": "uri"}}},
        "autoupdate": {"type": "object", "required": ["architecture", "hash"], "properties": {
            "architecture": {"type": "object", "properties": {"64bit": {
                "type": "object", "required": ["url"],
                "properties": {"url": {"type": "string"}, "extract_dir": {"type": "string"}}}}},
            "hash": {"type": "object", "required": ["url", "regex"],
                     "properties": {"url": {"type": "string"}, "regex": {"type": "string"}}}}},
    },
}


class WingetYaml(yaml.SafeLoader):
    """Reads dates as text, as winget does."""


WingetYaml.add_constructor("tag:yaml.org,2002:timestamp", lambda loader, node: loader.construct_scalar(node))


def winget_problems(folder, documents):
    problems = []
    for name, document in documents.items():
        schema = WINGET.get(document.get("ManifestType"))
        if schema is None:
            problems.append(f"{name}: no manifest type of winget's")
            continue
        validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
        problems += [f"{name}: {list(e.path)} {e.message}" for e in validator.iter_errors(document)]
    version = documents.get("Trelvix.Trelvix.yaml", {})
    for name, document in documents.items():
        for field in ("PackageIdentifier", "PackageVersion"):
            if document.get(field) != version.get(field):
                problems.append(f"{name}: {field} is not the version manifest's")
        if not name.startswith(f"{document.get('PackageIdentifier')}."):
            problems.append(f"{name}: not named for its package")
    if folder.name != str(version.get("PackageVersion")):
        problems.append(f"{folder}: not named for the version")
    locales = {d.get("PackageLocale") for d in documents.values() if d.get("ManifestType") == "defaultLocale"}
    if locales != {version.get("DefaultLocale")}:
        problems.append(f"the default locale's manifest is not the one DefaultLocale names")
    return problems


def scoop_problems(document):
    validator = jsonschema.Draft7Validator(SCOOP, format_checker=jsonschema.FormatChecker())
    return [f"scoop: {list(e.path)} {e.message}" for e in validator.iter_errors(document)]


def broken(documents, name, change):
    documents = copy.deepcopy(documents)
    change(documents[name])
    return documents


def main(folder, scoop_file):
    folder = pathlib.Path(folder)
    winget = {p.name: yaml.load(p.read_text(encoding="utf-8"), Loader=WingetYaml)
              for p in sorted(folder.glob("*.yaml"))}
    scoop = json.loads(pathlib.Path(scoop_file).read_text(encoding="utf-8"))
    problems = winget_problems(folder, winget) + scoop_problems(scoop)
    for problem in problems:
        print(problem, file=sys.stderr)

    installer, default, version = ("Trelvix.Trelvix.installer.yaml",
                                   "Trelvix.Trelvix.locale.en-US.yaml", "Trelvix.Trelvix.yaml")
    first = lambda d: d["Installers"][0]
    winget_breaks = {
        "no installer checksum": (installer, lambda d: first(d).pop("InstallerSha256")),
        "a checksum cut short": (installer, lambda d: first(d).update(InstallerSha256="ab" * 31)),
        "an FTP address": (installer, lambda d: first(d).update(InstallerUrl="ftp://example.org/x.exe")),
        "an architecture winget lacks": (installer, lambda d: first(d).update(Architecture="amd64")),
        "an unknown return response": (installer, lambda d: first(d)["ExpectedReturnCodes"][0].update(ReturnResponse="inUse")),
        "a return code of 0": (installer, lambda d: first(d)["ExpectedReturnCodes"][0].update(InstallerReturnCode=0)),
        "an installer locale": (installer, lambda d: first(d).update(InstallerLocale="pt-BR")),
        "no installers": (installer, lambda d: d.update(Installers=[])),
        "no default locale": (version, lambda d: d.pop("DefaultLocale")),
        "no license": (default, lambda d: d.pop("License")),
        "a space in the identifier": (default, lambda d: d.update(PackageIdentifier="Trelvix Trelvix")),
        "another version in one file": (default, lambda d: d.update(PackageVersion="9.9.9")),
        "a moniker too long": (default, lambda d: d.update(Moniker="t" * 41)),
    }
    scoop_breaks = {
        "no license": lambda d: d.pop("license"),
        "a checksum cut short": lambda d: d["architecture"]["64bit"].update(hash="ab" * 31),
        "a field Scoop lacks": lambda d: d.update(installs="trelvix.exe"),
        "a variable in the download address": lambda d: d["architecture"]["64bit"].update(url="https://example.org/$version.zip"),
    }
    let_through = [what for what, (name, change) in winget_breaks.items()
                   if not winget_problems(folder, broken(winget, name, change))]
    let_through += [f"scoop: {what}" for what, change in scoop_breaks.items()
                    if not scoop_problems(broken({"s": scoop}, "s", change)["s"])]
    for what in let_through:
        print(f"let through, broken by {what}", file=sys.stderr)
    if problems or let_through:
        return 1
    print(f"winget and Scoop manifests as their schemas require; "
          f"{len(winget_breaks) + len(scoop_breaks)} broken copies refused")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
