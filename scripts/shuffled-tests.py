#!/usr/bin/env python3
"""Runs every GoogleTest program of a build tree whole, in shuffled order, once per seed,
so that no test can depend on what another test left behind in the same process.

Usage: shuffled-tests.py BUILD_DIR [SEED ...]   (default seeds: 11 23 47)
The programs, their environment and working folders come from ctest's own list."""
import concurrent.futures, json, os, subprocess, sys

build = sys.argv[1]
seeds = [int(s) for s in sys.argv[2:]] or [11, 23, 47]
listing = json.loads(subprocess.check_output(['ctest', '--test-dir', build, '--show-only=json-v1']))

programs = {}
for test in listing['tests']:
    cmd = test.get('command') or []
    if not any(a.startswith('--gtest_filter=') for a in cmd):
        continue
    base = tuple(a for a in cmd if not a.startswith('--gtest_'))
    cwd = next((p['value'] for p in test.get('properties', []) if p['name'] == 'WORKING_DIRECTORY'), build)
    programs[base] = cwd

# The seeds of one program run one after another (its tests use fixed scratch names, as
# under ctest, where each test runs once); different programs run side by side.
def run(program):
    base, cwd = program
    results = []
    for seed in seeds:
        args = list(base) + ['--gtest_shuffle', f'--gtest_random_seed={seed}', '--gtest_brief=1']
        done = subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=1800)
        results.append((seed, done.returncode, done.stdout.decode(errors='replace')))
    return base, results

failed = 0
with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
    for base, results in pool.map(run, programs.items()):
        for seed, code, out in results:
            if code != 0:
                failed += 1
                name = os.path.basename([a for a in base if '/' in a][-1])
                print(f'--- {name} failed with --gtest_shuffle --gtest_random_seed={seed}:\n{out[-4000:]}')
print(f'shuffled runs: {len(programs)} test programs x {len(seeds)} seeds, {failed} failing run(s)')
sys.exit(1 if failed else 0)
