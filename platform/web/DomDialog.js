// SPDX-License-Identifier: MIT
// The web backend's half in the page: the dialog window and its controls as native HTML elements,
// placed in pixels that the C++ half computes from dialog units; the keyboard of a dialog (tab
// stops and radio groups in template order, Enter, Escape); and the modal run, which suspends the
// program (Asyncify) until the dialog ends. Every window and control is a handle, a small integer.

mergeInto(LibraryManager.library, {
  $NumerelloDom__postset: 'NumerelloDom.init();',
  $NumerelloDom: {
    windows: null,
    init: function() {
      NumerelloDom.windows = [null];
    },
    add: function(record) {
      NumerelloDom.windows.push(record);
      return NumerelloDom.windows.length - 1;
    },
    get: function(handle) {
      return NumerelloDom.windows[handle] || null;
    },
    text: function(pointer, length) {
      var text = '';
      for (var i = 0; i < length; ++i)
        text += String.fromCharCode(HEAPU16[(pointer >> 1) + i]);
      return text;
    },
    // The container of the dialogs, which the page gives (or the body).
    host: function() {
      return document.getElementById(Module['dialogHost'] || 'numerello') || document.body;
    },
    // Puts "<name> <text>" into the dialog's live region; emptied first, so that the same result
    // twice is read twice.
    announce: function(record, text) {
      var status = record.dialog.status;
      var name = record.element.getAttribute('aria-label');
      status.textContent = '';
      setTimeout(function() { status.textContent = name ? name + ' ' + text : text; }, 50);
    },

    focusable: function(control) {
      return !control.element.disabled && !control.outer.hidden && control.takesFocus;
    },
    // The control at index, as the keyboard enters it: an edit box's text is selected.
    enter: function(control) {
      control.element.focus();
      if (control.kind === 0)
        control.element.select();
    },
    moveTab: function(dialog, forward) {
      var controls = dialog.controls;
      var count = controls.length;
      var current = controls.findIndex(function(c) { return c.element === document.activeElement; });
      for (var step = 1; step <= count; ++step) {
        var start = current < 0 ? (forward ? -1 : count) : current;
        var i = (((start + (forward ? step : -step)) % count) + count) % count;
        if ((controls[i].style & 0x00010000) && NumerelloDom.focusable(controls[i])) {
          NumerelloDom.enter(controls[i]);
          return;
        }
      }
    },
    moveInGroup: function(dialog, index, forward) {
      var controls = dialog.controls;
      var first = controls[index].groupFirst;
      var end = controls[index].groupEnd;
      var size = end - first;
      for (var step = 1; step < size; ++step) {
        var offset = forward ? step : size - step;
        var target = controls[first + (index - first + offset) % size];
        if (!NumerelloDom.focusable(target))
          continue; // the group box and the statics take no focus
        NumerelloDom.enter(target);
        // Landing on an auto radio button checks it, as a click would.
        if (target.kind === 3 && target.auto && !target.element.checked)
          target.element.click();
        return;
      }
    },
    keyDown: function(dialog, event) {
      if (event.altKey || event.ctrlKey || event.metaKey)
        return;
      var index = dialog.controls.findIndex(function(c) { return c.element === event.target; });
      var control = index < 0 ? null : dialog.controls[index];
      switch (event.key) {
      case 'Tab':
        NumerelloDom.moveTab(dialog, !event.shiftKey);
        break;
      case 'Enter':
        if (control !== null && control.kind === 2)
          control.element.click();
        else
          dialog.command(1, 0, 0); // OK
        break;
      case 'Escape':
        dialog.command(2, 0, 0); // cancel
        break;
      case 'ArrowUp': case 'ArrowLeft': case 'ArrowDown': case 'ArrowRight':
        if (control === null || control.kind < 2 || control.kind > 4)
          return; // edits move their cursor
        NumerelloDom.moveInGroup(dialog, index,
                                 event.key === 'ArrowDown' || event.key === 'ArrowRight');
        break;
      default:
        return;
      }
      event.preventDefault();
      event.stopPropagation();
    },
  },

  numerello_dom_available: function() {
    return typeof document === 'object' && document !== null ? 1 : 0;
  },

  numerello_dom_set_language__deps: ['$NumerelloDom'],
  numerello_dom_set_language: function(language) {
    document.documentElement.lang = UTF8ToString(language);
  },

  // Base units of a face at a point size, as baseX | baseY << 16: a quarter of the average width
  // of the 52 letters, rounded, and the line height (ascent plus descent, each rounded up).
  numerello_dom_base_units: function(face, length, pointSize) {
    var canvas = document.createElement('canvas');
    var context = canvas.getContext('2d');
    var pixels = pointSize * 96 / 72;
    context.font = pixels + 'px "' + NumerelloDom.text(face, length) + '", sans-serif';
    var metrics = context.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
    var alphabet = Math.round(metrics.width);
    var baseX = Math.floor((Math.floor(alphabet / 26) + 1) / 2);
    var baseY = Math.ceil(metrics.fontBoundingBoxAscent) + Math.ceil(metrics.fontBoundingBoxDescent);
    return baseX | (baseY << 16);
  },

  numerello_dom_create_dialog__deps: ['$NumerelloDom'],
  numerello_dom_create_dialog: function(caption, length, face, faceLength, pointSize, width, height,
                                        closeButton, baseX, baseY) {
    var title = NumerelloDom.text(caption, length);
    var frame = document.createElement('div');
    frame.className = 'numerello-dialog';
    frame.setAttribute('role', 'dialog');
    frame.hidden = true;
    var bar = document.createElement('div');
    bar.className = 'numerello-caption';
    bar.id = 'numerello-caption-' + NumerelloDom.windows.length;
    var heading = document.createElement('span');
    heading.id = bar.id + '-title';
    heading.textContent = title;
    bar.appendChild(heading);
    // Named by its caption's text alone (the caption bar also holds the OK button).
    frame.setAttribute('aria-labelledby', heading.id);
    // A polite live region: what the program writes into a read-only edit box is read out
    // after each command, as the desktop's screen reader hears it.
    var status = document.createElement('div');
    status.className = 'numerello-status';
    status.setAttribute('role', 'status');
    var record = {
      kind: -1, frame: frame, element: frame, controls: [], caption: heading, ended: false,
      wake: null, pendingFocus: null, status: status,
    };
    var handle = NumerelloDom.add(record);
    record.command = function(id, code, from) {
      if (!record.ended)
        Module['_numerello_web_command'](handle, id, code, from);
    };
    if (closeButton) {
      // The caption's OK button, as the dialog's caption has it: it gives the OK command.
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.className = 'numerello-caption-ok';
      ok.textContent = 'OK';
      ok.tabIndex = -1;
      ok.addEventListener('click', function() { record.command(1, 0, 0); });
      bar.appendChild(ok);
    }
    var client = document.createElement('div');
    client.className = 'numerello-client';
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    client.style.font = (pointSize * 96 / 72) + 'px "' + NumerelloDom.text(face, faceLength) +
                        '", sans-serif';
    frame.dataset.baseUnits = baseX + 'x' + baseY;
    frame.appendChild(bar);
    frame.appendChild(client);
    frame.appendChild(status);
    record.client = client;
    frame.addEventListener('keydown', function(event) { NumerelloDom.keyDown(record, event); }, true);
    document.title = title;
    NumerelloDom.host().appendChild(frame);
    return handle;
  },

  // kind: 0 edit, 1 static, 2 push button, 3 radio button, 4 check box, 5 group box.
  numerello_dom_create_control__deps: ['$NumerelloDom'],
  numerello_dom_create_control: function(dialogHandle, kind, style, id, x, y, width, height, text,
                                         length, groupFirst, groupEnd, order, count) {
    var dialog = NumerelloDom.get(dialogHandle);
    var label = NumerelloDom.text(text, length);
    var outer, element;
    var takesFocus = true;
    switch (kind) {
    case 0:
      element = outer = document.createElement('input');
      element.type = 'text';
      element.value = label;
      element.readOnly = (style & 0x0800) !== 0;
      element.spellcheck = false;
      element.autocomplete = 'off';
      if (!(style & 0x00800000))
        element.classList.add('numerello-borderless');
      break;
    case 1:
      element = outer = document.createElement('div');
      element.className = 'numerello-static';
      element.textContent = label;
      element.style.textAlign = ['left', 'center', 'right'][style & 0x3] || 'left';
      if (label === '')
        element.setAttribute('aria-hidden', 'true'); // an empty static says nothing
      takesFocus = false;
      break;
    case 2:
      element = outer = document.createElement('button');
      element.type = 'button';
      element.textContent = label;
      break;
    case 3:
    case 4:
      outer = document.createElement('label');
      outer.className = 'numerello-check' + ((style & 0x0020) ? ' numerello-left-text' : '');
      element = document.createElement('input');
      element.type = kind === 3 ? 'radio' : 'checkbox';
      if (kind === 3)
        element.name = 'numerello-' + dialogHandle + '-group-' + groupFirst;
      var span = document.createElement('span');
      span.textContent = label;
      outer.appendChild(element);
      outer.appendChild(span);
      break;
    default:
      element = outer = document.createElement('div');
      element.className = 'numerello-group-box';
      var legend = document.createElement('span');
      legend.textContent = label;
      element.appendChild(legend);
      takesFocus = false;
      break;
    }
    outer.classList.add('numerello-control');
    outer.style.left = x + 'px';
    outer.style.top = y + 'px';
    outer.style.width = width + 'px';
    outer.style.height = height + 'px';
    // The first control of the template lies on top.
    outer.style.zIndex = String(count - order);
    outer.hidden = (style & 0x10000000) === 0;
    if ('disabled' in element)
      element.disabled = (style & 0x08000000) !== 0;
    // The dialog walks the tab stops itself.
    if (takesFocus)
      element.tabIndex = (style & 0x00010000) ? 0 : -1;
    var record = {
      kind: kind, element: element, outer: outer, style: style, id: id, groupFirst: groupFirst,
      groupEnd: groupEnd, takesFocus: takesFocus, auto: (style & 0xF) === 0x9 || (style & 0xF) === 0x3,
      dialog: dialog,
    };
    var handle = NumerelloDom.add(record);
    if (kind >= 2 && kind <= 4) {
      element.addEventListener('click', function(event) {
        if (kind === 3 && !record.auto) {
          event.preventDefault(); // a plain radio button is checked by the program
        }
        dialog.command(id, 0, handle);
      });
    }
    dialog.client.appendChild(outer);
    dialog.controls.push(record);
    // The words of the dialog that belong to no control (group captions, static texts)
    // describe it.
    var words = kind === 5 ? element.querySelector('span') : kind === 1 ? element : null;
    if (words !== null && label !== '') {
      words.id = 'numerello-words-' + handle;
      var described = dialog.frame.getAttribute('aria-describedby');
      dialog.frame.setAttribute('aria-describedby', described ? described + ' ' + words.id : words.id);
    }
    return handle;
  },

  numerello_dom_destroy__deps: ['$NumerelloDom'],
  numerello_dom_destroy: function(handle) {
    var dialog = NumerelloDom.get(handle);
    if (dialog === null)
      return;
    dialog.frame.remove();
    dialog.ended = true;
  },

  numerello_dom_run_modal__deps: ['$NumerelloDom'],
  numerello_dom_run_modal: function(handle) {
    var dialog = NumerelloDom.get(handle);
    return Asyncify.handleSleep(function(wakeUp) {
      dialog.frame.hidden = false;
      var focus = dialog.pendingFocus;
      if (focus !== null)
        focus.element.focus();
      dialog.frame.dispatchEvent(new CustomEvent('numerello-shown', {bubbles: true}));
      dialog.wake = wakeUp;
    });
  },

  numerello_dom_end_modal__deps: ['$NumerelloDom'],
  numerello_dom_end_modal: function(handle, result) {
    var dialog = NumerelloDom.get(handle);
    dialog.ended = true;
    var wake = dialog.wake;
    dialog.wake = null;
    if (wake !== null) {
      dialog.frame.hidden = true;
      // The program is woken once the command that ended the dialog has returned. It may run
      // to its end from there: the exit that ends it arrives here, as it should.
      queueMicrotask(function() {
        try {
          wake(result);
        } catch (e) {
          if (!(e instanceof ExitStatus))
            throw e;
        }
      });
    }
  },

  numerello_dom_text_length__deps: ['$NumerelloDom'],
  numerello_dom_text_length: function(handle) {
    var record = NumerelloDom.get(handle);
    NumerelloDom.pending = record.kind === -1 ? record.caption.textContent
                         : record.kind === 0 ? record.element.value
                         : record.kind === 3 || record.kind === 4 || record.kind === 5
                             ? record.outer.querySelector('span').textContent
                             : record.element.textContent;
    return NumerelloDom.pending.length;
  },

  // Copies the text measured by the last numerello_dom_text_length.
  numerello_dom_copy_text__deps: ['$NumerelloDom'],
  numerello_dom_copy_text: function(pointer, length) {
    var text = NumerelloDom.pending;
    for (var i = 0; i < length && i < text.length; ++i)
      HEAPU16[(pointer >> 1) + i] = text.charCodeAt(i);
  },

  numerello_dom_set_text__deps: ['$NumerelloDom'],
  numerello_dom_set_text: function(handle, pointer, length) {
    var record = NumerelloDom.get(handle);
    var text = NumerelloDom.text(pointer, length);
    if (record.kind === -1) {
      record.caption.textContent = text;
      document.title = text;
    } else if (record.kind === 0) {
      record.element.value = text;
      record.element.setSelectionRange(0, 0); // the start of the text in view
      record.element.scrollLeft = 0;
      if (record.element.readOnly && text !== '')
        NumerelloDom.announce(record, text);
    } else if (record.kind === 3 || record.kind === 4 || record.kind === 5) {
      record.outer.querySelector('span').textContent = text;
    } else {
      record.element.textContent = text;
    }
  },

  numerello_dom_is_checked__deps: ['$NumerelloDom'],
  numerello_dom_is_checked: function(handle) {
    var record = NumerelloDom.get(handle);
    return record !== null && record.element.checked ? 1 : 0;
  },

  numerello_dom_set_checked__deps: ['$NumerelloDom'],
  numerello_dom_set_checked: function(handle, checked) {
    var record = NumerelloDom.get(handle);
    if (record !== null && 'checked' in record.element)
      record.element.checked = checked !== 0;
  },

  numerello_dom_set_focus__deps: ['$NumerelloDom'],
  numerello_dom_set_focus: function(handle) {
    var record = NumerelloDom.get(handle);
    if (record === null || record.kind === -1)
      return;
    record.dialog.pendingFocus = record;
    record.element.focus();
  },

  numerello_dom_set_accessible__deps: ['$NumerelloDom'],
  numerello_dom_set_accessible: function(handle, description, pointer, length) {
    var record = NumerelloDom.get(handle);
    record.element.setAttribute(description ? 'aria-description' : 'aria-label',
                                NumerelloDom.text(pointer, length));
  },

  // Puts the buttons' labels into one element with the radio group's role and name; it lies
  // over the client area, so the buttons keep their places.
  numerello_dom_name_group__deps: ['$NumerelloDom'],
  numerello_dom_name_group: function(handles, count, pointer, length) {
    if (count === 0)
      return;
    var first = NumerelloDom.get(HEAP32[handles >> 2]);
    var group = document.createElement('div');
    group.className = 'numerello-radio-group';
    group.setAttribute('role', 'radiogroup');
    group.setAttribute('aria-label', NumerelloDom.text(pointer, length));
    first.outer.before(group);
    for (var i = 0; i < count; ++i)
      group.appendChild(NumerelloDom.get(HEAP32[(handles >> 2) + i]).outer);
  },

  // The page's icon, from 0xAARRGGBB pixels.
  numerello_dom_set_icon: function(pixels, width, height) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d');
    var image = context.createImageData(width, height);
    for (var i = 0; i < width * height; ++i) {
      var argb = HEAPU32[(pixels >> 2) + i];
      image.data[4 * i] = (argb >>> 16) & 0xFF;
      image.data[4 * i + 1] = (argb >>> 8) & 0xFF;
      image.data[4 * i + 2] = argb & 0xFF;
      image.data[4 * i + 3] = (argb >>> 24) & 0xFF;
    }
    context.putImageData(image, 0, 0);
    var link = document.querySelector('link[rel="icon"]');
    if (link === null) {
      link = document.createElement('link');
      link.rel = 'icon';
      document.head.appendChild(link);
    }
    link.type = 'image/png';
    link.href = canvas.toDataURL('image/png');
  },
});
