#!/usr/bin/env python3
"""The reference rows of tests/ephemeris/differential_rotation_test.cpp.

Each row is a feature of the Sun's surface seen from the Earth at T1
(Stonyhurst latitude and longitude), rotated to T2 by SunPy's
RotatedSunFrame with one law and transformed to the Stonyhurst and
Carrington frames at T2 inside transform_with_sun_center(), so that the
feature follows the Sun's centre. Whether it is seen from the Earth at T2
comes from the Heliocentric frame: a point of the sphere of radius R is
visible from the distance D when its coordinate towards the observer
exceeds R^2 / D.

Run with a Python that has SunPy 4.1 and Astropy 5.2 (Debian 12's
python3-sunpy); it prints the rows as C++:

    python3 tests/ephemeris/rotation_reference.py
"""

import sys
import types

# sunpy.physics.differential_rotation imports sunpy.map, which needs
# matplotlib; python3-sunpy does not pull it in and the rotation uses
# nothing of it, so the names it imports stand in empty.
for module, names in {
    'sunpy.map': ['contains_full_disk', 'coordinate_is_on_solar_disk', 'is_all_off_disk', 'is_all_on_disk',
                  'map_edges', 'on_disk_bounding_coordinates'],
    'sunpy.map.header_helper': ['get_observer_meta'],
}.items():
    stub = types.ModuleType(module)
    for name in names:
        setattr(stub, name, None)
    sys.modules[module] = stub

import warnings

import astropy.units as u
import numpy as np
from astropy.coordinates import Longitude, SkyCoord
from astropy.time import Time
from astropy.utils.exceptions import AstropyWarning

import sunpy.physics.differential_rotation as differential_rotation
from sunpy.coordinates import (HeliographicCarrington, HeliographicStonyhurst, Heliocentric, RotatedSunFrame,
                               get_earth, transform_with_sun_center)

warnings.simplefilter('ignore', AstropyWarning)

# SunPy 4.1 knows howard, snodgrass, allen and rigid; Newton & Nunn's
# sunspot law is added in the same form as 'allen', in degrees a day.
sunpy_diff_rot = differential_rotation.diff_rot


def diff_rot(duration, latitude, rot_type='howard', frame_time='sidereal'):
    if rot_type != 'newton-nunn':
        return sunpy_diff_rot(duration, latitude, rot_type, frame_time)
    assert frame_time == 'sidereal'
    sin2 = np.sin(latitude) ** 2
    a, b, c = [14.38, -2.77, 0.0] * u.deg / u.day
    return Longitude(((a + b * sin2 + c * sin2 ** 2) * duration).to(u.deg))


differential_rotation.diff_rot = diff_rot

LAWS = ['newton-nunn', 'howard', 'snodgrass', 'allen', 'rigid']
LAW_ENUM = {'newton-nunn': 'NewtonNunn', 'howard': 'Howard', 'snodgrass': 'Snodgrass', 'allen': 'Allen',
            'rigid': 'Rigid'}
LATITUDES = [0.0, 15.0, -15.0, 30.0, -30.0, 60.0, -60.0]
# Start instants across the year (B0 near -7, 0, +7 and 0) and the spans
# from 1 to 14 days, with hours and minutes.
STARTS = ['2026-03-06T00:00:00', '2026-06-06T09:30:00', '2026-09-08T14:05:00', '2026-12-07T22:45:00',
          '1989-03-10T07:20:00', '2014-10-24T11:00:00']
SPANS = [1.0, 2.5, 3.25, 5.0, 6.75, 8.0, 10.5, 12.0, 13.875, 14.0, 1.5, 7.125]
# Central meridian distances at T1: near the centre, near both limbs and
# behind them.
CMDS = [0.0, -75.0, 45.0, 88.0, -89.5, 100.0, -120.0, 30.0, -40.0, 60.0, -60.0, 170.0]


def rotated(law, t1, t2, lat, cmd):
    moving = RotatedSunFrame(base=HeliographicStonyhurst(obstime=t1), rotated_time=t2, rotation_model=law)
    feature = SkyCoord(cmd * u.deg, lat * u.deg, frame=moving)
    with transform_with_sun_center():
        hgs = feature.transform_to(HeliographicStonyhurst(obstime=t2))
        hgc = feature.transform_to(HeliographicCarrington(observer='earth', obstime=t2))
        hcc = feature.transform_to(Heliocentric(observer='earth', obstime=t2))
    distance = get_earth(t2).radius
    visible = bool(hcc.z > hgs.rsun ** 2 / distance)
    lon = (hgs.lon.to_value(u.deg) + 180.0) % 360.0 - 180.0
    return hgs.lat.to_value(u.deg), lon, hgc.lon.to_value(u.deg) % 360.0, visible


def instant(text):
    date, time = text.split('T')
    y, mo, d = (int(x) for x in date.split('-'))
    h, mi, s = time.split(':')
    return f'{{{y}, {mo}, {d}, {int(h)}, {int(mi)}, {float(s):.1f}}}'


def fixed6(value):
    """Six decimals, without the minus sign of a value that rounds to zero."""
    text = f'{value:.6f}'
    return text[1:] if text == '-0.000000' else text


def row(law, t1, t2, lat, cmd, name=''):
    rlat, rcmd, rcarr, visible = rotated(law, Time(t1, scale='utc'), Time(t2, scale='utc'), lat, cmd)
    return (f'    {{RotationLaw::{LAW_ENUM[law]}, {instant(t1)}, {instant(t2)}, {lat!r}, {cmd!r}, '
            f'{fixed6(rlat)}, {fixed6(rcmd)}, {fixed6(rcarr)}, {"true" if visible else "false"}}},{name}')


def plus_days(t1, days):
    return (Time(t1, scale='utc') + days * u.day).utc.isot[:19]


def main():
    print('// law, T1, T2, latitude and CMD at T1; SunPy\'s latitude, CMD, Carrington longitude and visibility at T2')
    n = 0
    for law in LAWS:
        for i, lat in enumerate(LATITUDES):
            for k in range(3):
                start = STARTS[(i + k + LAWS.index(law)) % len(STARTS)]
                span = SPANS[(3 * i + k + LAWS.index(law)) % len(SPANS)]
                cmd = CMDS[(5 * i + 4 * k + LAWS.index(law)) % len(CMDS)]
                print(row(law, start, plus_days(start, span), lat, cmd))
                n += 1
    # Features rotated to just inside the limb at T2 (|CMD| < 90 degrees
    # but beyond arccos(R/D) from the sub-Earth point: not visible), just in
    # front of it, and past 90 degrees near the pole tilted towards the
    # Earth (visible): the start's CMD chosen so that the rotation ends
    # there.
    print('// near the limb at T2')
    for law, start, span, lat, target in [('newton-nunn', STARTS[0], 3.0, 0.0, 89.85),
                                          ('newton-nunn', STARTS[2], 5.0, 0.0, -89.85),
                                          ('howard', STARTS[1], 2.0, 15.0, 89.6),
                                          ('rigid', STARTS[3], 4.0, -30.0, -89.6),
                                          ('allen', STARTS[2], 6.0, 60.0, 95.0),
                                          ('snodgrass', STARTS[0], 9.0, -60.0, -96.0)]:
        t2 = plus_days(start, span)
        _, moved, _, _ = rotated(law, Time(start, scale='utc'), Time(t2, scale='utc'), lat, 0.0)
        cmd = round((target - moved + 180.0) % 360.0 - 180.0, 4)
        print(row(law, start, t2, lat, cmd))
        n += 1
    print(f'// {n} rows')


if __name__ == '__main__':
    main()
