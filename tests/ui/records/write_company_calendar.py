#!/usr/bin/env python3
"""Writes a company holiday calendar with python3-icalendar to the file named
by the first argument, for tst_holidaycalendar.

A yearly rule with an exception, one that starts before the years the test
asks for, a single day, a three-day break, a name long enough to be folded
and with characters that are escaped, a meeting with a time of day and a
weekly all-day event (the last two are left out by the reader).
"""
import sys, datetime, icalendar
cal = icalendar.Calendar()
cal.add('prodid', '-//Example Corp//Holidays//EN')
cal.add('version', '2.0')
def event(summary, start, end=None, rrule=None, exdate=None):
    e = icalendar.Event()
    e.add('summary', summary)
    e.add('dtstart', start)
    if end is not None:
        e.add('dtend', end)
    if rrule is not None:
        e.add('rrule', rrule)
    if exdate is not None:
        e.add('exdate', exdate)
    e.add('uid', summary + '@example.com')
    cal.add_component(e)
event("New Year's Day", datetime.date(2024, 1, 1), datetime.date(2024, 1, 2), {'freq': 'yearly'})
event('Christmas Day', datetime.date(2019, 12, 25), rrule={'freq': 'yearly'}, exdate=datetime.date(2025, 12, 25))
event('Founders\' day', datetime.date(2025, 6, 13))
event('Summer break', datetime.date(2025, 8, 4), datetime.date(2025, 8, 7))
event('Fête nationale; jour férié, avec un nom assez long pour que la ligne soit pliée', datetime.date(2025, 7, 14))
event('Planning meeting', datetime.datetime(2025, 3, 3, 9, 0), datetime.datetime(2025, 3, 3, 10, 0))
event('Gym', datetime.date(2025, 1, 6), rrule={'freq': 'weekly'})
with open(sys.argv[1], 'wb') as f:
    f.write(cal.to_ical())
