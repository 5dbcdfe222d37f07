#!/usr/bin/python3
"""Writes the OpenAPI document (YAML) as JSON, the form the server serves at GET /openapi.json.

Usage: openapi_json.py <openapi.yaml> <openapi.json>

The document is read as YAML 1.2, the version OpenAPI 3.1 names: only true and false are booleans,
and a date is text (PyYAML's own YAML 1.1 rules would turn "on" into a boolean and 2024-03-05 into a
date that JSON cannot hold). Keys keep their order.
"""
import json
import re
import sys

import yaml


class Yaml12Loader(yaml.SafeLoader):
    pass


# Drop the YAML 1.1 booleans and timestamps; everything they matched stays text.
Yaml12Loader.yaml_implicit_resolvers = {
    first: [(tag, regexp) for tag, regexp in resolvers
            if tag not in ("tag:yaml.org,2002:bool", "tag:yaml.org,2002:timestamp")]
    for first, resolvers in yaml.SafeLoader.yaml_implicit_resolvers.items()
}
Yaml12Loader.add_implicit_resolver("tag:yaml.org,2002:bool", re.compile(r"^(?:true|false)$"), list("tf"))


def main(source, target):
    with open(source, encoding="utf-8") as stream:
        document = yaml.load(stream, Loader=Yaml12Loader)
    with open(target, "w", encoding="utf-8") as stream:
        json.dump(document, stream, ensure_ascii=False, indent=2)
        stream.write("\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
